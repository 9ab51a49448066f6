// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/helpPage.h"

#include "files/outsideFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// As HTML parsers do, the declaration is looked for in the first kilobyte only.
constexpr qsizetype CharsetScanBytes = 1024;

// The name after "charset=" in the head of a page, e.g. from
// <meta http-equiv="Content-Type" content="text/html; charset=windows-1251"> or
// <meta charset="utf-8">; empty if there is none.
QByteArray declaredCharset(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(CharsetScanBytes).toLower();
    static constexpr QByteArrayView Key("charset");
    for (qsizetype at = head.indexOf(Key); at >= 0; at = head.indexOf(Key, at + 1)) {
        qsizetype i = at + Key.size();
        while (i < head.size() && head.at(i) == ' ')
            ++i;
        if (i >= head.size() || head.at(i) != '=') continue;
        ++i;
        while (i < head.size() && (head.at(i) == ' ' || head.at(i) == '"' || head.at(i) == '\''))
            ++i;
        const qsizetype start = i;
        while (i < head.size() && (std::isalnum(uchar(head.at(i))) || head.at(i) == '-' ||
                                   head.at(i) == '_' || head.at(i) == '.' || head.at(i) == ':'))
            ++i;
        if (i > start) return head.mid(start, i - start);
    }
    return {};
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

// --- The shape of an HTML text -------------------------------------------------------------
// Qt's HTML reader (QTextHtmlParser) builds a tree in which an open tag becomes a child of
// the innermost open element, after a few rules that close elements implicitly; a close tag
// closes the innermost open element of its name, or nothing. The scanner below follows the
// same reading of the text (where a tag starts and ends, quoted words) and the same rules,
// on a stack of the open elements only. Where a rule is uncertain it keeps more elements
// open than Qt would. It is a guard before the page is read at all (a page nested thousands
// deep); the document read from a page that passes is measured again, exactly, before layout.

struct OpenElement {
    QString tag;
    int table; // a table's number, counting from 0 in the order opened; -1 for other elements
};

bool isVoid(const QString &tag)
{
    return tag == u"img" || tag == u"hr" || tag == u"br" || tag == u"meta";
}

// Elements Qt draws inline. Every other element, unknown ones too, counts as a block here:
// a paragraph then closes fewer elements than it might, never more.
bool isInline(const QString &tag)
{
    static const QStringList Inline{
        QStringLiteral("a"),      QStringLiteral("b"),     QStringLiteral("big"),
        QStringLiteral("cite"),   QStringLiteral("code"),  QStringLiteral("dfn"),
        QStringLiteral("em"),     QStringLiteral("font"),  QStringLiteral("i"),
        QStringLiteral("kbd"),    QStringLiteral("nobr"),  QStringLiteral("s"),
        QStringLiteral("samp"),   QStringLiteral("small"), QStringLiteral("span"),
        QStringLiteral("strong"), QStringLiteral("sub"),   QStringLiteral("sup"),
        QStringLiteral("tt"),     QStringLiteral("u"),     QStringLiteral("var")};
    return Inline.contains(tag);
}

// Whether `tag` may be a child of `parent` (Qt's rule for table parts and lists).
bool allowedIn(const QString &tag, const QString &parent)
{
    if (tag == u"dd" || tag == u"dt") return parent == u"dl";
    if (tag == u"tr")
        return parent == u"table" || parent == u"thead" || parent == u"tbody" || parent == u"tfoot";
    if (tag == u"td" || tag == u"th") return parent == u"tr";
    if (tag == u"thead" || tag == u"tbody" || tag == u"tfoot" || tag == u"caption")
        return parent == u"table";
    if (tag == u"body") return parent != u"head";
    return true;
}

class ShapeScanner
{
public:
    explicit ShapeScanner(QStringView text) : m_text(text) {}

    HelpPageShape scan()
    {
        while (m_pos < m_text.size() && withinBounds()) {
            if (m_text[m_pos++] == u'<') tag();
        }
        return m_shape;
    }

private:
    bool withinBounds() const
    {
        return m_shape.depth <= HelpPageMaxDepth && m_shape.tableDepth <= HelpPageMaxTableDepth &&
               m_shape.tableCells <= HelpPageMaxTableCells;
    }
    bool at(QChar c, qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() && m_text[m_pos + ahead] == c;
    }
    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace() &&
               m_text[m_pos] != QChar::ParagraphSeparator)
            ++m_pos;
    }
    // One word, quoted or not, as Qt reads a tag name, an attribute's name or its value.
    QString word()
    {
        const qsizetype start = m_pos;
        if (at(u'"') || at(u'\'')) {
            const QChar quote = m_text[m_pos++];
            const qsizetype end = m_text.indexOf(quote, m_pos);
            m_pos = end < 0 ? m_text.size() : end + 1;
            return m_text.mid(start + 1, qMax<qsizetype>(0, m_pos - start - 2)).toString();
        }
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'>' || (c == u'/' && at(u'>', 1)) || c == u'<' || c == u'=' || c.isSpace())
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start).toString();
    }
    void skipAttributes()
    {
        while (m_pos < m_text.size()) {
            skipSpace();
            if (at(u'>') || at(u'/')) return;
            if (word().isEmpty()) return;
            skipSpace();
            if (at(u'=')) {
                ++m_pos;
                skipSpace();
                word();
            }
        }
    }
    void skipPast(QChar c)
    {
        const qsizetype end = m_text.indexOf(c, m_pos);
        m_pos = end < 0 ? m_text.size() : end + 1;
    }

    void tag()
    {
        skipSpace();
        if (at(u'!')) {
            ++m_pos;
            if (at(u'-') && at(u'-', 1)) {
                const qsizetype end = m_text.indexOf(u"-->", m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 3;
            } else {
                skipPast(u'>');
            }
            return;
        }
        if (at(u'/')) {
            ++m_pos;
            const QString name = word().toLower().trimmed();
            skipPast(u'>');
            close(name);
            return;
        }
        const QString name = word().toLower();
        if (m_pos < m_text.size() && m_text[m_pos].isSpace()) skipAttributes();
        bool selfClosed = false;
        while (m_pos < m_text.size() && m_text[m_pos] != u'>') {
            if (m_text[m_pos] == u'/') selfClosed = true;
            ++m_pos;
        }
        ++m_pos;
        if (!name.isEmpty()) open(name, selfClosed);
    }

    void close(const QString &name)
    {
        for (auto i = m_open.size(); i-- > 0;) {
            if (m_open[i].tag != name) continue;
            // Only a table's own close tag ends it for certain: Qt's reader may keep the
            // frame of a table closed by an element around it open, and nest the next table
            // in it (found by fuzzing). So a table counts until its own close tag, and with
            // it every table counted since.
            if (name == u"table") {
                const auto own = std::find(m_tables.begin(), m_tables.end(), m_open[i].table);
                m_tables.erase(own, m_tables.end());
            }
            m_open.resize(i);
            return;
        }
    }

    bool isOpen(QStringView tag) const
    {
        return std::any_of(m_open.begin(), m_open.end(),
                           [tag](const OpenElement &open) { return open.tag == tag; });
    }
    void push(const QString &tag)
    {
        if (tag == u"table") {
            m_tables.push_back(m_nextTable);
            m_shape.tableDepth = std::max(m_shape.tableDepth, int(m_tables.size()));
        }
        m_open.push_back({tag, tag == u"table" ? m_nextTable++ : -1});
        m_shape.depth = std::max(m_shape.depth, int(m_open.size()));
    }

    void open(const QString &name, bool selfClosed)
    {
        // A cell outside any row, or a row outside any table, gets a table (and row) made
        // for it inside the element open there, as Qt's reader does for such pages. Found
        // by fuzzing: "<td></tr><td>" is two tables deep.
        if (name == u"td" && !isOpen(u"tr")) {
            push(QStringLiteral("table"));
            push(QStringLiteral("tr"));
        } else if (name == u"tr" && !isOpen(u"table")) {
            push(QStringLiteral("table"));
        }
        qsizetype parent = qsizetype(m_open.size()) - 1;
        if (name == u"p") {
            qsizetype block = parent;
            while (block >= 0 && isInline(m_open[block].tag))
                --block;
            if (block >= 0 && m_open[block].tag == u"p") parent = block;
        }
        if (parent >= 0 && (name == u"p" || name == u"li") && m_open[parent].tag == name) --parent;
        while (parent >= 0 && !allowedIn(name, m_open[parent].tag))
            --parent;
        m_open.resize(parent + 1);

        const int level = int(m_tables.size()) + (name == u"table" ? 1 : 0);
        m_shape.tableDepth = std::max(m_shape.tableDepth, level);
        if (name == u"td" || name == u"th")
            m_shape.tableCells += qint64(1) << (std::clamp(level, 1, 31) - 1);
        if (selfClosed || isVoid(name)) return;
        push(name);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    std::vector<OpenElement> m_open;
    std::vector<int> m_tables; // numbers of the tables that count as open, outermost first
    int m_nextTable = 0;
    HelpPageShape m_shape;
};

// A document that loads nothing: the page is read once before layout only to measure it,
// and no picture or style sheet is fetched for that.
class MeasuringDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

QString kilobytes(qint64 bytes)
{
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 МБ").arg(bytes / (1024 * 1024))
                                : QStringLiteral("%1 КБ").arg(bytes / 1024);
}

HelpPicture refusedPicture(const QString &problem)
{
    return {QImage(), problem};
}

bool withinPixelBounds(QSize size)
{
    return size.width() <= HelpPictureMaxSide && size.height() <= HelpPictureMaxSide &&
           qint64(size.width()) * size.height() <= HelpPictureMaxPixels;
}

QString tooManyPixels(QSize size)
{
    return QStringLiteral("слишком велика (%1 × %2 точек; картинка может быть не больше "
                          "%3 × %3 точек)")
        .arg(size.width())
        .arg(size.height())
        .arg(qRound(std::sqrt(double(HelpPictureMaxPixels))));
}

bool isCompressed(const QByteArray &bytes)
{
    return bytes.startsWith("\x1f\x8b");
}
} // namespace

HelpPageShape measureHelpPageText(QStringView html)
{
    return ShapeScanner(html).scan();
}

HelpPageShape measureHelpDocument(const QTextDocument &document)
{
    // Tables are what nests in layout; other frames (a picture's, say) are passed through.
    HelpPageShape shape;
    struct Level {
        QTextFrame *frame;
        int tables; // tables around the frame, itself included
    };
    std::vector<Level> pending;
    const auto addChildren = [&pending](QTextFrame *frame, int tables) {
        for (QTextFrame *child : frame->childFrames())
            pending.push_back({child, tables + (qobject_cast<QTextTable *>(child) ? 1 : 0)});
    };
    addChildren(document.rootFrame(), 0);
    while (!pending.empty()) {
        const Level level = pending.back();
        pending.pop_back();
        if (const auto *table = qobject_cast<const QTextTable *>(level.frame)) {
            shape.tableDepth = std::max(shape.tableDepth, level.tables);
            const qint64 weight = qint64(1) << std::clamp(level.tables - 1, 0, 30);
            shape.tableCells += weight * table->rows() * table->columns();
            if (shape.tableDepth > HelpPageMaxTableDepth ||
                shape.tableCells > HelpPageMaxTableCells)
                break;
        }
        addChildren(level.frame, level.tables);
    }
    return shape;
}

QString helpPageShapeProblem(const HelpPageShape &shape)
{
    if (shape.depth > HelpPageMaxDepth)
        return QStringLiteral("устроен слишком сложно: элементы страницы вложены друг в друга "
                              "глубже %1 уровней")
            .arg(HelpPageMaxDepth);
    if (shape.tableDepth > HelpPageMaxTableDepth)
        return QStringLiteral("устроен слишком сложно: таблицы вложены друг в друга глубже "
                              "%1 уровней")
            .arg(HelpPageMaxTableDepth);
    if (shape.tableCells > HelpPageMaxTableCells)
        return QStringLiteral("устроен слишком сложно: в его таблицах больше %1 клеток")
            .arg(HelpPageMaxTableCells);
    return {};
}

QString decodeHelpPage(const QByteArray &bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked)(bytes);
    const QByteArray charset = declaredCharset(bytes);
    if (!charset.isEmpty()) {
        QStringDecoder declared(charset.constData());
        if (declared.isValid()) return declared(bytes);
    }
    if (isValidUtf8(bytes)) return QString::fromUtf8(bytes);
    QStringDecoder lessonCodePage("windows-1251");
    if (lessonCodePage.isValid()) return lessonCodePage(bytes);
    return QString::fromLatin1(bytes);
}

QString helpMessagePage(const QString &problem, const QString &path)
{
    const QFileInfo file(path);
    return QStringLiteral("<html><head><title>Страница не открывается</title></head>"
                          "<body style=\"font-family: Arial, 'Liberation Sans', sans-serif; "
                          "font-size: 15px\"><div style=\"margin: 4px 10px\">"
                          "<h2 style=\"color:#003399\">Страница подсказки не открывается</h2>"
                          "<p>Файл <b>%1</b> %2.</p><p>Папка: %3</p>"
                          "<p>Закрой это окно и продолжай урок.</p></div></body></html>")
        .arg(file.fileName().toHtmlEscaped(), problem.toHtmlEscaped(),
             file.absolutePath().toHtmlEscaped());
}

QString helpPageFromBytes(const QByteArray &bytes, bool cut, const QString &path)
{
    if (cut)
        return helpMessagePage(QStringLiteral("слишком велик (страница подсказки может "
                                              "занимать не больше %1)")
                                   .arg(kilobytes(HelpPageMaxBytes)),
                               path);
    if (bytes.trimmed().isEmpty()) return helpMessagePage(QStringLiteral("пуст"), path);
    const QString html = decodeHelpPage(bytes);
    // First the text, in one pass: a page nested thousands deep must not even be read into
    // a document. Then the document as read, before any layout.
    QString problem = helpPageShapeProblem(measureHelpPageText(html));
    if (problem.isEmpty()) {
        MeasuringDocument document;
        document.setHtml(html);
        problem = helpPageShapeProblem(measureHelpDocument(document));
    }
    return problem.isEmpty() ? html : helpMessagePage(problem, path);
}

QString helpPageFromFile(const QString &path)
{
    const OutsideFile file = readOutsideFile(path, HelpPageMaxBytes);
    if (!file.ok()) return helpMessagePage(outsideFileProblemText(file.problem), path);
    return helpPageFromBytes(file.bytes, file.cut, path);
}

HelpPicture helpPictureFromBytes(const QByteArray &bytes)
{
    // A compressed SVG would be unpacked without bound before anything could be checked.
    if (isCompressed(bytes))
        return refusedPicture(QStringLiteral("сжата; сжатые картинки не показываются"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty()) return refusedPicture(QStringLiteral("не картинка или повреждена"));
    if (format.startsWith("svg") && bytes.size() > HelpSvgMaxBytes)
        return refusedPicture(QStringLiteral("слишком велика (картинка SVG может занимать не "
                                             "больше %1)")
                                  .arg(kilobytes(HelpSvgMaxBytes)));
    // The size the file declares (for an SVG its width and height, or its viewBox), read
    // before anything is drawn.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return refusedPicture(QStringLiteral("не говорит своего размера или повреждена"));
    if (!withinPixelBounds(size)) return refusedPicture(tooManyPixels(size));
    const QImage image = reader.read();
    if (image.isNull()) return refusedPicture(QStringLiteral("повреждена"));
    // Some readers declare one size and draw another (found by fuzzing: a GIF's picture is
    // as large as its screen, which its frame's size does not tell); Qt's own allocation
    // limit bounds what reading such a file can take.
    if (!withinPixelBounds(image.size())) return refusedPicture(tooManyPixels(image.size()));
    return {image, {}};
}

HelpPicture readHelpPicture(const QString &path)
{
    const OutsideFile file = readOutsideFile(path, HelpPictureMaxBytes);
    if (!file.ok()) return refusedPicture(outsideFileProblemText(file.problem));
    if (file.cut)
        return refusedPicture(
            QStringLiteral("слишком велика (картинка может занимать не больше %1)")
                .arg(kilobytes(HelpPictureMaxBytes)));
    return helpPictureFromBytes(file.bytes);
}

QString readHelpStyleSheet(const QString &path)
{
    const OutsideFile file = readOutsideFile(path, HelpStyleSheetMaxBytes);
    if (!file.ok() || file.cut) return {};
    return decodeHelpPage(file.bytes);
}

HelpLink helpLinkTarget(const QUrl &link, const QUrl &page)
{
    const QUrl url = link.isRelative() ? page.resolved(link) : link;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") return HelpLink::Desktop;
    if (!url.isLocalFile()) return HelpLink::Refused;
    const QFileInfo target(url.toLocalFile());
    const QString suffix = target.suffix().toLower();
    if (suffix != u"htm" && suffix != u"html") return HelpLink::Refused;
    // Only pages beside the page shown: the help folder, which the first page names.
    if (page.isLocalFile() && QFileInfo(page.toLocalFile()).absolutePath() != target.absolutePath())
        return HelpLink::Refused;
    return HelpLink::InWindow;
}
