// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The reader of outside files: whatever stands at the path, it returns at once, reads a
// regular file only and never more than its bound. And the bounds of help pages and their
// pictures, measured before any layout or drawing.

#include "app/helpPage.h"
#include "files/outsideFile.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// True only when the file opened and every byte was accepted. The QFile closes as the function
// returns, so a reader called afterwards finds the whole content on disk.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// Qt Test runs each slot once per row of the table filled by the slot of the same name ending in
// _data; slots without such a table run once. Every test that needs files makes its own temporary
// directory, so rows share no state and may run alone or in any order.
class TestOutsideFiles : public QObject
{
    Q_OBJECT

private slots:
    // The kind column is a word that the test below turns into a path. Problems travel as int
    // because QFETCH must ask for exactly the type the column was declared with.
    void whateverStandsAtThePathReturnsAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        const int none = int(OutsideFileProblem::None);
        const int missing = int(OutsideFileProblem::Missing);
        const int notRegular = int(OutsideFileProblem::NotRegular);
        QTest::addRow("regular file") << "file" << none << QByteArray("page") << false;
        QTest::addRow("link to a regular file")
            << "link to file" << none << QByteArray("page") << false;
        QTest::addRow("missing") << "missing" << missing << QByteArray() << false;
        // No branch of the test matches this kind, so the path stays an empty QString.
        QTest::addRow("empty path") << "empty path" << missing << QByteArray() << false;
        QTest::addRow("link to nothing") << "dangling link" << missing << QByteArray() << false;
        // The path continues below a regular file, page.htm/x.htm. The system refuses to open it,
        // and the reader has to report that as missing rather than as unreadable.
        QTest::addRow("file used as a folder")
            << "under a file" << missing << QByteArray() << false;
        QTest::addRow("folder") << "folder" << notRegular << QByteArray() << false;
        // A plain blocking open of a pipe for reading waits until somebody opens it for writing,
        // and nobody does here. This row and the link to the pipe are the ones that would hang a
        // careless reader.
        QTest::addRow("named pipe without a writer")
            << "fifo" << notRegular << QByteArray() << false;
        // The device never reports an end, so even a bounded read would hand back bytes. The row
        // expects no bytes at all: the kind of file decides before any content counts.
        QTest::addRow("endless device") << "/dev/zero" << notRegular << QByteArray() << false;
        QTest::addRow("terminal device") << "/dev/tty" << notRegular << QByteArray() << false;
        QTest::addRow("link to an endless device")
            << "link to /dev/zero" << notRegular << QByteArray() << false;
        QTest::addRow("link to a pipe") << "link to fifo" << notRegular << QByteArray() << false;
    }
    // Builds a page, a pipe and, where asked for, a link in a fresh directory, picks the path for
    // the row's kind, then checks time, problem, bytes, cut flag and message of a single read.
    void whateverStandsAtThePathReturnsAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, problem);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        const QString fifo = dir.filePath(QStringLiteral("pipe.htm"));
        const QString link = dir.filePath(QStringLiteral("link.htm"));
        QVERIFY(writeFile(file, "page"));
        // encodeName gives the bytes the file system uses for the name, which the C call needs in
        // place of a QString.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString path;
        if (kind == QLatin1String("file"))
            path = file;
        else if (kind == QLatin1String("missing"))
            path = dir.filePath(QStringLiteral("none.htm"));
        else if (kind == QLatin1String("under a file"))
            path = file + QStringLiteral("/x.htm");
        else if (kind == QLatin1String("folder"))
            path = dir.path();
        else if (kind == QLatin1String("fifo"))
            path = fifo;
        else if (kind.startsWith(QLatin1Char('/')))
            path = kind;
        else if (kind.startsWith(QLatin1String("link to ")) ||
                 kind == QLatin1String("dangling link")) {
            // "link to " is 8 characters long, so mid(8) leaves "file", "fifo" or "/dev/zero". The
            // device path matches no branch and is used as it stands. For "dangling link" the
            // remainder is meaningless and is replaced by the name of a file that was not created.
            QString target = kind.mid(8);
            if (target == QLatin1String("file"))
                target = file;
            else if (target == QLatin1String("fifo"))
                target = fifo;
            else if (kind == QLatin1String("dangling link"))
                target = dir.filePath("gone.htm");
            // The link is created even when its target does not exist, which is what the dangling
            // row relies on.
            QVERIFY(QFile::link(target, link));
            path = link;
        }
        // Without the device the row would meet a missing path instead of a terminal, and the
        // expected problem would be wrong.
        if (kind == QLatin1String("/dev/tty") && !QFileInfo::exists(path))
            QSKIP("no terminal device here");
        QElapsedTimer clock;
        clock.start();
        const OutsideFile read = readOutsideFile(path, 1024);
        // Reached only once the reader has returned, so it catches a slow return. A reader that
        // blocks for good is left to Qt Test's own time limit.
        QVERIFY2(clock.elapsed() < 5000, "the reader waited");
        QCOMPARE(int(read.problem), problem);
        QCOMPARE(read.bytes, bytes);
        QCOMPARE(read.cut, cut);
        // A problem has a text for the user exactly when the read is not ok; a new problem value
        // without a text would fail here once a row produced it.
        QCOMPARE(outsideFileProblemText(read.problem).isEmpty(), read.ok());
    }

    // The buffer grows with what is read; the bound holds at every size around its steps.
    void aRegularFileIsReadUpToItsBound_data()
    {
        // The expected result follows from the two numbers: the first min(size, bound) bytes, with
        // cut set only when size is greater than bound.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bound");
        QTest::addRow("empty") << 0 << 10;
        // Five bytes against a bound of 0 give an empty result that is still ok, with cut set.
        // That flag alone tells it from an empty file.
        QTest::addRow("bound zero") << 5 << 0;
        // Ten bytes against ten must not be called cut, so filling the bound is not enough
        // evidence; the reader has to know whether another byte follows. The next row, with 11,
        // has one.
        QTest::addRow("exactly the bound") << 10 << 10;
        QTest::addRow("one past the bound") << 11 << 10;
        QTest::addRow("several buffer steps, whole") << 300000 << 1000000;
        // The bound is odd, so it cannot fall on the edge of buffer steps of even size; the last
        // step has to be shortened.
        QTest::addRow("several buffer steps, cut") << 300000 << 200001;
    }
    void aRegularFileIsReadUpToItsBound()
    {
        QFETCH(int, size);
        QFETCH(int, bound);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.svg"));
        // Left uninitialised because the loop below writes every byte before the array is used.
        QByteArray content(size, Qt::Uninitialized);
        // The letters repeat every 23 bytes, which no power of two divides evenly. A lost or
        // doubled block of 4096 bytes would shift them by 2 (4096 = 178 × 23 + 2) and show up in
        // the comparison.
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + i % 23);
        QVERIFY(writeFile(path, content));
        const OutsideFile read = readOutsideFile(path, bound);
        // Being cut is no problem in itself: ok() holds for cut reads too, so callers must look at
        // the flag separately.
        QVERIFY(read.ok());
        QCOMPARE(read.bytes, content.left(bound));
        QCOMPARE(read.cut, size > bound);
    }

    // Which pages are refused before layout, and that the one-pass reading of the text
    // follows Qt's reader: elements Qt closes implicitly do not count as nested.
    void helpPageShapes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("problem"); // part of the reason; empty: shown
        // Pieces of the Russian reasons on the refusal page. Changing the wording there means
        // changing it here.
        const QString depth = QStringLiteral("вложены друг в друга глубже 200");
        const QString tables = QStringLiteral("таблицы вложены");
        const QString cells = QStringLiteral("больше 4000 клеток");
        QTest::addRow("a shipped-like page")
            << "<html><head><title>Шаг</title></head><body><h2>Шаг</h2><table><tr><td>"
               "<ul><li>а<li>б</ul></td></tr></table></body></html>"
            << "";
        // Each new paragraph closes the one before it, so the depth does not grow with the count.
        QTest::addRow("1000 unclosed paragraphs")
            << QStringLiteral("<p>абзац").repeated(1000) << "";
        QTest::addRow("1000 unclosed list items")
            << "<ul>" + QStringLiteral("<li>пункт").repeated(1000) << "";
        // Two cells in each of 1000 rows make 2000, within the limit of 4000, and each new row
        // closes the cells left open.
        QTest::addRow("1000 rows of unclosed cells")
            << "<table>" + QStringLiteral("<tr><td>a<td>b").repeated(1000) << "";
        QTest::addRow("1000 closed blocks") << QStringLiteral("<div>a</div>").repeated(1000) << "";
        QTest::addRow("divs inside a comment")
            << "<!-- " + QStringLiteral("<div>").repeated(1000) + " -->"
            << "";
        // A ">" inside quotes does not end the tag, so the whole run of divs belongs to one
        // attribute value.
        QTest::addRow("divs inside a quoted attribute")
            << "<p title=\"" + QStringLiteral("<div>").repeated(1000) + "\">a</p>"
            << "";
        QTest::addRow("self-closed blocks") << QStringLiteral("<div/>").repeated(1000) << "";
        // These elements have no close tag. Counted as left open, they would pass 200 after 67
        // repeats.
        QTest::addRow("void elements")
            << QStringLiteral("<br><img src=x><hr>").repeated(1000) << "";
        // The first depth beyond the limit of 200.
        QTest::addRow("201 nested blocks") << QStringLiteral("<div>").repeated(201) << depth;
        QTest::addRow("unclosed bold, nested by Qt")
            << QStringLiteral("<b>").repeated(300) << depth;
        QTest::addRow("unknown elements") << QStringLiteral("<x-y>").repeated(300) << depth;
        // Three elements per repeat make 300. The div and b alone would come to 200, which is not
        // over the limit, so the refusal depends on each p staying open behind its b.
        QTest::addRow("paragraphs inside bold inside paragraphs")
            << QStringLiteral("<div><b><p>").repeated(100) << depth;
        QTest::addRow("tables 8 deep") << QStringLiteral("<table><tr><td>").repeated(8) << "";
        // One table more than the row above, which is still shown: 8 is the deepest nesting
        // allowed.
        QTest::addRow("tables 9 deep") << QStringLiteral("<table><tr><td>").repeated(9) << tables;
        // Tables closed only by the cells around them, never by their own close tag, count
        // as still open: refused, though Qt happens to read these side by side.
        QTest::addRow("tables in stray cells")
            << QStringLiteral("<td><table>").repeated(9) << tables;
        // Found by fuzzing: a cell outside any row gets a table made for it inside the
        // element open there, so stray heads and closed rows nest the tables of later cells.
        QTest::addRow("stray cells and heads, 4 deep")
            << QStringLiteral("<td><thead><td><thead><td><thead><td>") << "";
        // One cell and eight repeats give nine stray cells, each with a table made for it: one
        // past the limit.
        QTest::addRow("stray cells and heads, 9 deep")
            << "<td>" + QStringLiteral("<thead><td>").repeated(8) << tables;
        QTest::addRow("cell after a closed row, 2 deep") << QStringLiteral("<td></tr><td>") << "";
        QTest::addRow("cells after closed rows, 10 deep")
            << QStringLiteral("<td></tr>").repeated(9) + "<td>" << tables;
        // Found by fuzzing: a table closed by an element around it (not by its own close
        // tag) may stay open in Qt's reading, and the next table is nested in it.
        QTest::addRow("table closed by the bold around it")
            << QStringLiteral("<table><tr><td>a</td></tr><b><table><tr><td>b</b><table><tr><td>c")
            << "";
        QTest::addRow("cells after a closed row inside bold")
            << QStringLiteral("<td></tr><b><td></b><td>") << "";
        QTest::addRow("tables closed by bold, 9 deep")
            << QStringLiteral("<b><table><tr><td>x</b>").repeated(9) << tables;
        // A table closed by its own tag leaves the count again, so tables in sequence stay at
        // depth 1.
        QTest::addRow("closed tables, 20 in a row")
            << QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(20) << "";
        QTest::addRow("4000 cells")
            << "<table>" + QStringLiteral("<tr><td>a<td>b").repeated(2000) << "";
        // 2000 rows of two cells make the 4000 still allowed above; the extra row adds the one
        // that is refused.
        QTest::addRow("4001 cells")
            << "<table>" + QStringLiteral("<tr><td>a<td>b").repeated(2000) + "<tr><td>c" << cells;
        // The inner table holds 2002 cells at the second level, which count as 4004, and the outer
        // cell adds to that. Counted plainly they would be about 2000 and pass.
        QTest::addRow("cells of nested tables count double per level")
            << "<table><tr><td><table>" + QStringLiteral("<tr><td>a<td>b").repeated(1001) << cells;
    }
    void helpPageShapes()
    {
        QFETCH(QString, html);
        QFETCH(QString, problem);
        const QString page =
            helpPageFromBytes(html.toUtf8(), false, QStringLiteral("/x/help3.htm"));
        // A refusal also comes back as a page, recognised by this sentence, which says that the
        // help page does not open.
        const bool refused = page.contains(QStringLiteral("Страница подсказки не открывается"));
        QCOMPARE(refused, !problem.isEmpty());
        // An empty reason is contained in every page, so for shown rows the comparison above does
        // the work; for refused rows this checks that the right limit was named.
        QVERIFY2(page.contains(problem), qPrintable(page.left(300)));
        // Never shallower than Qt reads it: the tables of the read document are nested no
        // deeper than the text's reading says.
        QTextDocument document;
        document.setHtml(html);
        // At most, not equal: reading the text may overcount, as with the tables in stray cells,
        // but an undercount would let a page through to layout deeper than its check said.
        QVERIFY(measureHelpDocument(document).tableDepth <= measureHelpPageText(html).tableDepth);
    }

    void helpPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem"); // part of the reason; empty: shown
        QTest::addColumn<QSize>("size");
        // Wraps attributes and a body in a minimal SVG, so each row varies only the declared size
        // or the length of the content.
        const auto svg = [](const QByteArray &attributes, const QByteArray &body = "<rect/>") {
            return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" + body +
                   "</svg>";
        };
        // One bit per pixel keeps even a 5000-pixel-wide image tiny, so such a row is judged by
        // its dimensions and not by its bytes.
        const auto png = [](QSize size) {
            QImage image(size, QImage::Format_Mono);
            image.fill(0);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return buffer.data();
        };
        const QString tooLarge = QStringLiteral("слишком велика");
        QTest::addRow("small SVG") << svg("width=\"40\" height=\"30\"") << "" << QSize(40, 30);
        // 4,194,304 pixels, still shown at full size.
        QTest::addRow("SVG of 2048 x 2048")
            << svg("width=\"2048\" height=\"2048\"") << "" << QSize(2048, 2048);
        // Only 1,000,000 pixels, fewer than in the row above, so it is the length of a side that
        // refuses it. The reason must quote the declared size.
        QTest::addRow("SVG declared 100000 wide")
            << svg("width=\"100000\" height=\"10\"") << tooLarge + " (100000 × 10 точек" << QSize();
        QTest::addRow("SVG of too many pixels")
            << svg("width=\"3000\" height=\"3000\"") << tooLarge << QSize();
        // With no width or height given, the size has to come from the viewBox.
        QTest::addRow("SVG sized by a huge viewBox")
            << svg("viewBox=\"0 0 50000 50000\"") << tooLarge << QSize();
        // The bare number 300 would fit; the unit must be converted before the size is judged.
        QTest::addRow("SVG in centimetres")
            << svg("width=\"300cm\" height=\"300cm\"") << tooLarge << QSize();
        // 50,000 elements of 7 bytes make 350,000 bytes against 262,144 allowed, although the
        // declared picture is just 40 × 30.
        QTest::addRow("SVG of 300 KB")
            << svg("width=\"40\" height=\"30\"", QByteArray("<rect/>").repeated(50000))
            << QStringLiteral("картинка SVG может занимать не больше 256 КБ") << QSize();
        // The explicit length 8 keeps the zero bytes, at the first of which a C string would end.
        QTest::addRow("compressed SVG")
            << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8) + QByteArray(100, 'x')
            << QStringLiteral("сжата") << QSize();
        QTest::addRow("PNG of 100 x 20") << png({100, 20}) << "" << QSize(100, 20);
        QTest::addRow("PNG 5000 wide") << png({5000, 2}) << tooLarge << QSize();
        // Found by fuzzing: the frame says 1 x 1, the screen 1 x 30209.
        QTest::addRow("GIF with a screen taller than its frame")
            << QByteArray::fromHex("47494638396101000176800000000000ffffff21f904010000000"
                                   "02c00000000010001000002024401003b")
            << tooLarge + " (1 × 30209 точек" << QSize();
        QTest::addRow("not a picture")
            << QByteArray("hello") << QStringLiteral("не картинка") << QSize();
    }
    void helpPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QFETCH(QSize, size);
        const HelpPicture picture = helpPictureFromBytes(bytes);
        QVERIFY2(picture.problem.contains(problem), qPrintable(picture.problem));
        // The contains() above is true for any text when the expected reason is empty; this line
        // makes a shown picture prove that it has no reason at all.
        QCOMPARE(picture.problem.isEmpty(), problem.isEmpty());
        // A null QImage reports 0 × 0 while a default QSize is -1 × -1, so a refused picture is
        // mapped to QSize() to match its row.
        QCOMPARE(picture.image.isNull() ? QSize() : picture.image.size(), size);
    }

    void helpPictureFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::addRow("missing") << "missing"
                                 << "не найден";
        QTest::addRow("named pipe") << "fifo"
                                    << "— не обычный файл";
        QTest::addRow("endless device") << "/dev/zero"
                                        << "— не обычный файл";
        QTest::addRow("a file of 5 MB") << "large"
                                        << "может занимать не больше 4 МБ";
    }
    // "missing" matches no branch, so the path names a file that was not created. The others put a
    // pipe, 5 MB of filler or a device there.
    void helpPictureFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("picture.png"));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("large"))
            QVERIFY(writeFile(path, QByteArray(5 * 1024 * 1024, 'x')));
        else if (kind.startsWith(QLatin1Char('/')))
            path = kind;
        const HelpPicture picture = readHelpPicture(path);
        // The filler is no picture either, yet the reason has to be the size: the bound is judged
        // before the format.
        QVERIFY2(picture.problem.contains(problem), qPrintable(picture.problem));
        QVERIFY(picture.image.isNull());
    }

    // A style sheet that cannot be used gives an empty string and no reason, unlike a picture.
    void helpStyleSheets()
    {
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("help.css"));
        const QString large = dir.filePath(QStringLiteral("large.css"));
        const QString pipe = dir.filePath(QStringLiteral("pipe.css"));
        QVERIFY(writeFile(small, "p { color: #003399 }"));
        // 17 bytes repeated 10,000 times, 170,000 in all. The sheet must be dropped whole; its
        // first part would be valid CSS, so a cut copy would not come back empty.
        QVERIFY(writeFile(large, QByteArray("p { color: red }\n").repeated(10000)));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(readHelpStyleSheet(small), QStringLiteral("p { color: #003399 }"));
        QVERIFY(readHelpStyleSheet(large).isEmpty());
        QVERIFY(readHelpStyleSheet(pipe).isEmpty());
    }

    void helpLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("target");
        const int window = int(HelpLink::InWindow);
        const int desktop = int(HelpLink::Desktop);
        const int refused = int(HelpLink::Refused);
        QTest::addRow("page beside") << "help2.htm" << window;
        QTest::addRow("page beside, upper case") << "HELP2.HTML" << window;
        QTest::addRow("place on the page") << "#end" << window;
        // The detour resolves to the page's own folder, so the link is judged after its path is
        // cleaned up, not by the slashes in it.
        QTest::addRow("page beside by a detour") << "sub/../help2.htm" << window;
        QTest::addRow("page in a folder below") << "sub/help2.htm" << refused;
        QTest::addRow("page above") << "../help2.htm" << refused;
        QTest::addRow("page elsewhere") << "file:///tmp/help2.htm" << refused;
        QTest::addRow("web") << "http://example.org/" << desktop;
        // QUrl turns the scheme to lower case, so capitals make no difference.
        QTest::addRow("secure web") << "HTTPS://example.org/" << desktop;
        QTest::addRow("mail") << "mailto:teacher@example.org" << desktop;
        QTest::addRow("document beside") << "plan.pdf" << refused;
        QTest::addRow("program") << "file:///usr/bin/xterm" << refused;
        QTest::addRow("desktop entry") << "run.desktop" << refused;
        // The page-like ending does not help: the scheme is judged as well as the name.
        QTest::addRow("other scheme") << "ftp://example.org/help2.htm" << refused;
        QTest::addRow("shell command scheme") << "javascript:alert(1)" << refused;
    }
    void helpLinks()
    {
        QFETCH(QString, link);
        QFETCH(int, target);
        // Relative links are resolved against this address. Nothing is created there, so the
        // verdict rests on the addresses alone.
        const QUrl page = QUrl::fromLocalFile(QStringLiteral("/opt/lesson/help1.htm"));
        QCOMPARE(int(helpLinkTarget(QUrl(link), page)), target);
    }

    void unreadableFileIsRefused()
    {
        // Permission bits do not stop root from reading, so the read below would succeed and the
        // test would fail without cause.
        if (geteuid() == 0) QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("help1.htm"));
        QVERIFY(writeFile(path, "page"));
        // Owner write alone takes the read permission away while the file stays present and
        // regular, which separates Unreadable from Missing and NotRegular.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        QCOMPARE(readOutsideFile(path, 100).problem, OutsideFileProblem::Unreadable);
    }
};

// With Qt Gui linked this creates a GUI application, which the text document needs for its fonts.
// The .moc include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestOutsideFiles)
#include "tst_outsideFiles.moc"
