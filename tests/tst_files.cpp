// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The one writer of every file (files/atomicFile.h) and the one cleaner of texts from
// outside (files/cleanedText.h), without a window: whatever a classmate plants at a name
// the program writes (a link, a pipe, a folder, a file of another account), whatever the
// umask, and whatever stops a write (a file-size limit, a full or read-only disk, a folder
// gone), the old file stays whole, nothing is written through a link, and the failure is
// reported. Both ways of making the temporary file are tried: the nameless one of a local
// disk and the named one of a network share.

#include "files/atomicFile.h"
#include "files/cleanedText.h"
#include "tests/plantedFiles.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QByteArray path8(const QString &path)
{
    return QFile::encodeName(path);
}

// The two ways of making the temporary file, chosen per test; the random names back after.
class Route
{
public:
    explicit Route(bool named, std::function<QString(int)> names = {})
    {
        setTemporaryFilesForTests({std::move(names), named});
    }
    ~Route() { setTemporaryFilesForTests({}); }
};

void addRoutes()
{
    QTest::addColumn<bool>("named");
}

// A tmpfs of `kilobytes` mounted at `path` (read-only if asked); root only. Unmounted at the
// end of the test.
class SmallDisk
{
public:
    SmallDisk(const QString &path, int kilobytes, bool readOnly) : m_path(path8(path))
    {
        if (::geteuid() != 0) return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        m_mounted = ::mount("tarvelo-test", m_path.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                            options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

// A file-size limit on this process, as a lab image may set one; the signal ignored, as
// the program's start-up does. Lifted when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

class Umask
{
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { setTemporaryFilesForTests({}); }

    // --- writing ------------------------------------------------------------------------

    void writesAndReplacesWholeFiles_data()
    {
        addRoutes();
        QTest::addRow("nameless temporary file") << false;
        QTest::addRow("named temporary file") << true;
    }
    void writesAndReplacesWholeFiles()
    {
        QFETCH(bool, named);
        const Route route(named);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray first(100000, 'a');
        QVERIFY(writeFileAtomically(dir.path(), QStringLiteral("запись.json"), first).ok());
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("запись.json"))), first);
        QVERIFY(writeFileAtomically(dir.path(), QStringLiteral("запись.json"), "second").ok());
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("запись.json"))), QByteArray("second"));
        QVERIFY(writeFileAtomically(dir.path(), QStringLiteral("пусто"), QByteArray()).ok());
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("пусто"))).size(), 0);
        // Nothing else: no temporary file left behind.
        QCOMPARE(entriesOf(dir.path()),
                 (QStringList{QStringLiteral("запись.json"), QStringLiteral("пусто")}));
    }

    // A classmate plants something at the target's name before the write. In the class
    // folder and the outbox nothing but an own regular file is replaced; at a path the user
    // chose, a regular file of anyone's and a link (replaced, not followed) are.
    void whatIsPlantedAtTheTargetIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("replaced");
        for (const QString &kind : plantedKinds()) {
            for (const bool named : {false, true}) {
                const char *route = named ? "named" : "nameless";
                QTest::addRow("class folder, %s, %s", qPrintable(kind), route)
                    << kind << named << false << false;
                QTest::addRow("chosen path, %s, %s", qPrintable(kind), route)
                    << kind << named << true
                    << (kind.startsWith(QLatin1String("link")) ||
                        kind == QLatin1String("classmate's file"));
            }
        }
    }
    void whatIsPlantedAtTheTargetIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, named);
        QFETCH(bool, chosen);
        QFETCH(bool, replaced);
        if (kind == QLatin1String("classmate's file") && ::geteuid() != 0)
            QSKIP("only root can give a file to another account");
        const Route route(named);
        QTemporaryDir space;
        const QString folder = space.filePath(QStringLiteral("7b"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("run.json"));
        const QString victim = space.filePath(QStringLiteral("home/own.txt"));
        QVERIFY(QDir().mkpath(space.filePath(QStringLiteral("home"))));
        QVERIFY(plant(kind, target, victim));
        const QStringList before = entriesOf(folder);

        const FileWrite written =
            writeFileAtomically(folder, QStringLiteral("run.json"), "the record",
                                chosen ? WriteTarget::ChosenPath : WriteTarget::SharedFolder);

        // Nothing behind a link is ever written, whatever the outcome.
        if (kind == QLatin1String("link to a file")) QCOMPARE(contentOf(victim), VictimBytes);
        if (kind == QLatin1String("link to nothing")) QVERIFY(!QFileInfo::exists(victim));
        if (kind == QLatin1String("link to a folder")) QVERIFY(QDir(victim).isEmpty());
        QCOMPARE(entriesOf(folder), before);
        if (replaced) {
            QVERIFY2(written.ok(), qPrintable(written.reason()));
            QVERIFY(S_ISREG(lstatOf(target).st_mode));
            QCOMPARE(lstatOf(target).st_uid, ::geteuid());
            QCOMPARE(contentOf(target), QByteArray("the record"));
        } else {
            QCOMPARE(written.problem, WriteProblem::TargetRefused);
            QVERIFY(written.reason().contains(QStringLiteral("не тронут")));
            verifyUntouched(kind, target, victim);
        }
    }

    // The same at the temporary names: a planted name is skipped for the next one, and the
    // planted thing is neither opened nor removed.
    void whatIsPlantedAtATemporaryNameIsSkipped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("named");
        for (const char *kind :
             {"link to a file", "link to nothing", "named pipe", "folder", "classmate's file"}) {
            QTest::addRow("%s, nameless", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, named", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void whatIsPlantedAtATemporaryNameIsSkipped()
    {
        QFETCH(QString, kind);
        QFETCH(bool, named);
        if (kind == QLatin1String("classmate's file") && ::geteuid() != 0)
            QSKIP("only root can give a file to another account");
        QTemporaryDir space;
        const QString folder = space.filePath(QStringLiteral("7b"));
        QVERIFY(QDir().mkpath(folder));
        const QString victim = space.filePath(QStringLiteral("own.txt"));
        const QString planted = QDir(folder).filePath(QStringLiteral(".planted"));
        QVERIFY(plant(kind, planted, victim));
        QStringList tried;
        const Route route(named, [&tried](int attempt) {
            tried << (attempt == 0 ? QStringLiteral(".planted") : QStringLiteral(".free"));
            return tried.back();
        });

        const FileWrite written = writeFileAtomically(folder, QStringLiteral("run.pdf"), "report");
        QVERIFY2(written.ok(), qPrintable(written.reason()));
        QCOMPARE(tried, (QStringList{QStringLiteral(".planted"), QStringLiteral(".free")}));
        QCOMPARE(contentOf(QDir(folder).filePath(QStringLiteral("run.pdf"))), QByteArray("report"));
        verifyUntouched(kind, planted, victim);
        QCOMPARE(entriesOf(folder),
                 (QStringList{QStringLiteral(".planted"), QStringLiteral("run.pdf")}));
    }

    // rw-r----- in a shared folder whatever the umask: the teacher's group reads, the
    // classmates do not. A new chosen file follows the umask; a replaced one keeps its mode.
    void modesAreSetNotLeftToTheUmask_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<bool>("named");
        for (const int mask : {022, 077, 0, 027}) {
            QTest::addRow("umask %03o, nameless", mask) << mask << false;
            QTest::addRow("umask %03o, named", mask) << mask << true;
        }
    }
    void modesAreSetNotLeftToTheUmask()
    {
        QFETCH(int, umask);
        QFETCH(bool, named);
        const Route route(named);
        QTemporaryDir dir;
        const Umask mask{mode_t(umask)};
        QVERIFY(writeFileAtomically(dir.path(), QStringLiteral("new.json"), "x").ok());
        QCOMPARE(int(lstatOf(dir.filePath(QStringLiteral("new.json"))).st_mode & 07777), 0640);
        // An own file of another mode is replaced by one of the class's mode.
        QCOMPARE(::chmod(path8(dir.filePath(QStringLiteral("new.json"))).constData(), 0666), 0);
        QVERIFY(writeFileAtomically(dir.path(), QStringLiteral("new.json"), "y").ok());
        QCOMPARE(int(lstatOf(dir.filePath(QStringLiteral("new.json"))).st_mode & 07777), 0640);

        QVERIFY(writeFileAtomically(dir.path(), QStringLiteral("chosen.pdf"), "x",
                                    WriteTarget::ChosenPath)
                    .ok());
        QCOMPARE(int(lstatOf(dir.filePath(QStringLiteral("chosen.pdf"))).st_mode & 07777),
                 0666 & ~umask);
        QCOMPARE(::chmod(path8(dir.filePath(QStringLiteral("chosen.pdf"))).constData(), 0604), 0);
        QVERIFY(writeFileAtomically(dir.path(), QStringLiteral("chosen.pdf"), "y",
                                    WriteTarget::ChosenPath)
                    .ok());
        QCOMPARE(int(lstatOf(dir.filePath(QStringLiteral("chosen.pdf"))).st_mode & 07777), 0604);
    }

    // In a set-group-ID folder a file gets the folder's group, not the pupil's own.
    void aSetGroupIdFolderGivesItsGroup_data()
    {
        addRoutes();
        QTest::addRow("nameless") << false;
        QTest::addRow("named") << true;
    }
    void aSetGroupIdFolderGivesItsGroup()
    {
        QFETCH(bool, named);
        const Route route(named);
        // A group of the folder that is not the process's own: any group as root, else one
        // of the account's other groups.
        gid_t group = 4242;
        if (::geteuid() != 0) {
            gid_t groups[64];
            const int count = ::getgroups(64, groups);
            group = gid_t(-1);
            for (int i = 0; i < count; ++i)
                if (groups[i] != ::getegid()) group = groups[i];
            if (group == gid_t(-1)) QSKIP("the account has no second group to give the folder");
        }
        QTemporaryDir space;
        const QString folder = space.filePath(QStringLiteral("7b"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chown(path8(folder).constData(), uid_t(-1), group), 0);
        QCOMPARE(::chmod(path8(folder).constData(), 02770), 0);
        const Umask mask(077);
        QVERIFY(writeFileAtomically(folder, QStringLiteral("run.json"), "x").ok());
        const struct stat status = lstatOf(QDir(folder).filePath(QStringLiteral("run.json")));
        QCOMPARE(status.st_gid, group);
        QCOMPARE(int(status.st_mode & 07777), 0640);
    }

    // Every way a write can be stopped: the old file stays whole, nothing is left behind,
    // and the failure says what happened.
    void aFailedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("problem");
        const QList<std::pair<const char *, WriteProblem>> troubles = {
            {"folder missing", WriteProblem::FolderMissing},
            {"folder is a file", WriteProblem::FolderMissing},
            {"name too long", WriteProblem::BadName},
            {"name with a slash", WriteProblem::BadName},
            {"file-size limit", WriteProblem::NoSpace},
            {"disk full", WriteProblem::NoSpace},
            {"folder read-only", WriteProblem::NotPermitted},
            {"disk read-only", WriteProblem::NotPermitted}};
        for (const auto &[trouble, problem] : troubles) {
            QTest::addRow("%s, nameless", trouble)
                << QString::fromLatin1(trouble) << false << int(problem);
            QTest::addRow("%s, named", trouble)
                << QString::fromLatin1(trouble) << true << int(problem);
        }
    }
    void aFailedWriteLeavesTheOldFile()
    {
        QFETCH(QString, trouble);
        QFETCH(bool, named);
        QFETCH(int, problem);
        const Route route(named);
        QTemporaryDir space;
        QString folder = space.filePath(QStringLiteral("7b"));
        QVERIFY(QDir().mkpath(folder));
        QString name = QStringLiteral("run.json");
        std::optional<SmallDisk> disk;
        if (trouble == QLatin1String("disk full") || trouble == QLatin1String("disk read-only")) {
            disk.emplace(folder, 64, false);
            if (!disk->mounted())
                QSKIP("a small disk needs root and the right to mount a tmpfs here");
        }
        const QByteArray old = "the record written before";
        QVERIFY(put(QDir(folder).filePath(name), old));
        const QByteArray bytes(256 * 1024, 'r');
        std::optional<FileSizeLimit> limit;
        const auto mend = qScopeGuard([&] {
            limit.reset();
            ::chmod(path8(folder).constData(), 0755);
        });

        if (trouble == QLatin1String("folder missing")) {
            folder = space.filePath(QStringLiteral("7v"));
        } else if (trouble == QLatin1String("folder is a file")) {
            folder = QDir(folder).filePath(name);
        } else if (trouble == QLatin1String("name too long")) {
            name = QString(300, QLatin1Char('n'));
        } else if (trouble == QLatin1String("name with a slash")) {
            name = QStringLiteral("../run.json");
        } else if (trouble == QLatin1String("disk read-only")) {
            QCOMPARE(::mount("tarvelo-test", path8(folder).constData(), "tmpfs",
                             MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        } else if (trouble == QLatin1String("folder read-only")) {
            if (::geteuid() == 0)
                QSKIP("root writes into a read-only folder (see: disk read-only)");
            QCOMPARE(::chmod(path8(folder).constData(), 0555), 0);
        }
        const QStringList before = entriesOf(space.filePath(QStringLiteral("7b")));
        if (trouble == QLatin1String("file-size limit")) {
            limit.emplace(4096);
            QVERIFY(limit->ok());
        }

        const FileWrite written = writeFileAtomically(folder, name, bytes);
        limit.reset();

        QCOMPARE(int(written.problem), problem);
        QVERIFY(!written.reason().isEmpty());
        if (trouble == QLatin1String("file-size limit")) QCOMPARE(written.systemError, EFBIG);
        if (trouble == QLatin1String("disk full")) QCOMPARE(written.systemError, ENOSPC);
        const QString kept = QDir(space.filePath(QStringLiteral("7b"))).filePath("run.json");
        QCOMPARE(contentOf(kept), old);
        QCOMPARE(entriesOf(space.filePath(QStringLiteral("7b"))), before);
    }

    // --- cleaning -----------------------------------------------------------------------

    void textsAreCleanedByOneRule_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("cleaned");
        QTest::addRow("plain") << QStringLiteral("Иванова Мария")
                               << QStringLiteral("Иванова Мария");
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("direction override inside a word")
            << QStringLiteral("Петя\u202Efdp.exe") << QStringLiteral("Петяfdp.exe");
        QTest::addRow("isolates and marks")
            << QStringLiteral("\u2067Аня\u2069 \u200FКим") << QStringLiteral("Аня Ким");
        QTest::addRow("bell inside a word, tab and new line")
            << QStringLiteral("Пе\u0007тя\tИванов\n\u001b[31mмл.")
            << QStringLiteral("Петя Иванов [31mмл.");
        QTest::addRow("soft hyphen and zero-width space")
            << QStringLiteral("Ива\u00ADнов\u200BПётр") << QStringLiteral("ИвановПётр");
        QTest::addRow("every kind of white space")
            << QStringLiteral(" \u00A0Аня\u2028\u2029\r\n\u3000Ким\u2003 ")
            << QStringLiteral("Аня Ким");
        QTest::addRow("private use, unassigned, replacement")
            << QStringLiteral("Ли\uE000\U000F0000за\u0378\uFFFD") << QStringLiteral("Лиза");
        QTest::addRow("lone surrogates") << QString(QChar(0xD800)) + QStringLiteral("Ли") +
                                                QString(QChar(0xDC00)) + QStringLiteral("за")
                                         << QStringLiteral("Лиза");
        QTest::addRow("pair kept whole")
            << QStringLiteral("Лиза \U0001F600") << QStringLiteral("Лиза \U0001F600");
        QTest::addRow("only invisible") << QStringLiteral("\u200B\u202E \t") << QString();
        QTest::addRow("overlong") << QString(500, QLatin1Char('a'))
                                  << QString(MaxCleanedText, QLatin1Char('a'));
        // The cut lands on a space, or in a surrogate pair after a space: neither is kept.
        const QString cutWord = QStringLiteral("Иванова") + QString(192, QChar(u'я'));
        QTest::addRow("overlong, cut on a space") << cutWord + QStringLiteral(" Мария") << cutWord;
        QTest::addRow("overlong, cut in a pair after a space")
            << QString(198, QChar(u'я')) + QStringLiteral(" \U0001F600x")
            << QString(198, QChar(u'я'));
        // What is dropped counts for nothing toward the bound.
        QTest::addRow("overlong, mostly invisible")
            << QString(1000, QChar(0x200B)) + QStringLiteral("Аня") << QStringLiteral("Аня");
    }
    void textsAreCleanedByOneRule()
    {
        QFETCH(QString, given);
        QFETCH(QString, cleaned);
        QCOMPARE(cleanedText(given), cleaned);
        // A stored text reads back the same.
        QCOMPARE(cleanedText(cleaned), cleaned);
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
