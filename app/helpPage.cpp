// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/helpPage.h"

#include "files/outsideFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
QString kilobytes(qint64 bytes)
{
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 МБ").arg(bytes / (1024 * 1024))
                                : QStringLiteral("%1 КБ").arg(bytes / 1024);
}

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

// Where Qt may break a line of text (other than at an element).
bool breaksText(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' ||
           c == QChar(0x200B) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

constexpr QChar BreakOpportunity(0x200B); // zero width space

class ShapeScanner
{
public:
    explicit ShapeScanner(QStringView text) : m_text(text) {}

    HelpPageShape scan()
    {
        while (m_pos < m_text.size() && withinBounds()) {
            const QChar c = m_text[m_pos];
            if (c == u'<') {
                endStyleText();
                ++m_pos;
                tag(m_pos - 1);
            } else if (m_styleStart >= 0) {
                ++m_pos; // a style sheet's text is not laid out
            } else {
                text(c);
            }
        }
        endStyleText();
        return m_shape;
    }

    // The sheets linked by <link> (as Qt takes them, after the types added), in order.
    const QStringList &linkedSheets() const { return m_linkedSheets; }
    // The texts of the page's <style> elements.
    const QStringList &styleTexts() const { return m_styleTexts; }
    // The page's text with the insertions made: the types of links, the breaks of text.
    QString rewritten() const
    {
        if (m_insertions.empty()) return m_text.toString();
        QString out;
        out.reserve(m_text.size() + qsizetype(m_insertions.size()) * 16);
        qsizetype from = 0;
        for (const auto &[at, text] : m_insertions) {
            out += m_text.mid(from, at - from);
            out += text;
            from = at;
        }
        out += m_text.mid(from);
        return out;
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
    // Reads a tag's attributes, keeping them (name lower case, value) only when `keep`.
    QList<std::pair<QString, QString>> attributes(bool keep)
    {
        QList<std::pair<QString, QString>> read;
        while (m_pos < m_text.size()) {
            skipSpace();
            if (at(u'>') || at(u'/')) break;
            const QString key = word();
            if (key.isEmpty()) break;
            skipSpace();
            QString value = QStringLiteral("1");
            if (at(u'=')) {
                ++m_pos;
                skipSpace();
                value = word();
            }
            if (keep && !value.isEmpty()) read.append({key.toLower(), value});
        }
        return read;
    }

    // A character of text: counted into the stretch without a break, which gets a break
    // of its own before it would grow longer than the bound. What must stay together is
    // one piece: a pair of surrogates, a letter with the marks after it, and an entity
    // (&...;) as written, whose every character counts (Qt shows an entity it does not know
    // as written).
    void text(QChar c)
    {
        if (breaksText(c)) {
            m_unbroken = 0;
            ++m_pos;
            return;
        }
        qsizetype length = 1;
        if (c == u'&') {
            // As Qt reads an entity: up to a ';' within nine characters, no space on the way.
            for (qsizetype i = m_pos + 1; i < m_text.size() && i - m_pos <= 10; ++i) {
                if (m_text[i].isSpace()) break;
                if (m_text[i] == u';') {
                    length = i - m_pos + 1;
                    break;
                }
            }
        } else {
            if (c.isHighSurrogate() && m_pos + 1 < m_text.size() &&
                m_text[m_pos + 1].isLowSurrogate())
                length = 2;
            while (length < 32 && m_pos + length < m_text.size() && m_text[m_pos + length].isMark())
                ++length;
        }
        if (m_unbroken + length > HelpPageMaxUnbrokenText) {
            m_insertions.push_back({m_pos, QString(BreakOpportunity)});
            m_unbroken = 0;
        }
        m_unbroken += length;
        m_pos += length;
    }

    // A picture at `start` in a stretch of text: one character of it. A break goes before
    // it only where text may stand (not between the rows of a table).
    void pictureInText(qsizetype start)
    {
        static const QStringList TableParts{QStringLiteral("table"), QStringLiteral("tr"),
                                            QStringLiteral("thead"), QStringLiteral("tbody"),
                                            QStringLiteral("tfoot")};
        const bool inText = m_open.empty() || !TableParts.contains(m_open.back().tag);
        if (m_unbroken + 1 > HelpPageMaxUnbrokenText && inText) {
            m_insertions.push_back({start, QString(BreakOpportunity)});
            m_unbroken = 0;
        }
        ++m_unbroken;
    }

    void endStyleText()
    {
        if (m_styleStart < 0) return;
        m_styleTexts.append(m_text.mid(m_styleStart, m_pos - m_styleStart).toString());
        m_styleStart = -1;
    }

    // A <link> as Qt's reader takes it: a style sheet only with type="text/css". One with
    // rel="stylesheet" and no type is given the type, so that it applies as in a browser.
    void link(qsizetype nameEnd, const QList<std::pair<QString, QString>> &attributes)
    {
        QString href, type, rel;
        bool typed = false;
        for (const auto &[key, value] : attributes) {
            if (key == u"href") href = value;
            if (key == u"type") {
                type = value;
                typed = true;
            }
            if (key == u"rel") rel = value;
        }
        const bool styleSheet =
            rel.split(u' ', Qt::SkipEmptyParts).contains(u"stylesheet", Qt::CaseInsensitive);
        if (!typed && styleSheet) {
            m_insertions.push_back({nameEnd, QStringLiteral(" type=\"text/css\"")});
            type = QStringLiteral("text/css");
        }
        if (!href.isEmpty() && type == u"text/css") m_linkedSheets.append(href);
    }
    void skipPast(QChar c)
    {
        const qsizetype end = m_text.indexOf(c, m_pos);
        m_pos = end < 0 ? m_text.size() : end + 1;
    }

    void tag(qsizetype start)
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
        const qsizetype nameEnd = m_pos;
        const bool isLink = name == u"link";
        if (m_pos < m_text.size() && m_text[m_pos].isSpace()) {
            const auto read = attributes(isLink);
            if (isLink) link(nameEnd, read);
        }
        bool selfClosed = false;
        while (m_pos < m_text.size() && m_text[m_pos] != u'>') {
            if (m_text[m_pos] == u'/') selfClosed = true;
            ++m_pos;
        }
        ++m_pos;
        // Only a line break surely breaks a stretch of text: Qt may join the text before a
        // block element to the text after it (found by fuzzing). A picture is a character
        // of the line.
        if (name == u"br") m_unbroken = 0;
        if (name == u"img") pictureInText(start);
        if (!name.isEmpty()) open(name, selfClosed);
        if (name == u"style" && !selfClosed) m_styleStart = m_pos;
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
        ++m_shape.elements;
        m_shape.elementDepths += qint64(m_open.size());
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
        if (selfClosed || isVoid(name)) {
            // Styled all the same, as an element inside those open.
            ++m_shape.elements;
            m_shape.elementDepths += qint64(m_open.size()) + 1;
            return;
        }
        push(name);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    std::vector<OpenElement> m_open;
    std::vector<int> m_tables; // numbers of the tables that count as open, outermost first
    int m_nextTable = 0;
    HelpPageShape m_shape;
    qsizetype m_unbroken = 0;    // characters of text since the last place to break
    qsizetype m_styleStart = -1; // where the text of an open <style> starts
    QStringList m_styleTexts;
    QStringList m_linkedSheets;
    std::vector<std::pair<qsizetype, QString>> m_insertions; // in the order of the text
};

// A document that reads a page once before layout only to measure it: it is given the style
// sheets already read, fetches no picture, and notes the pictures asked for as the page is
// read (backgrounds; the others are found in the document).
class MeasuringDocument : public QTextDocument
{
public:
    explicit MeasuringDocument(const QString &pagePath, QHash<QString, QString> sheets)
        : m_page(QUrl::fromLocalFile(pagePath)), m_sheets(std::move(sheets))
    {
    }
    QList<QUrl> backgrounds;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Never an invalid value: for that, Qt reads the file itself, without any bound.
        const QUrl url = m_page.resolved(name);
        if (type == QTextDocument::StyleSheetResource)
            return url.isLocalFile() ? m_sheets.value(url.toLocalFile()) : QString();
        if (type == QTextDocument::ImageResource) {
            backgrounds.append(url);
            return QImage();
        }
        return QString();
    }

private:
    QUrl m_page;
    QHash<QString, QString> m_sheets;
};

constexpr QSize RefusedPictureNoteSize{360, 64};

QString picturesTooLarge(const QString &what)
{
    return QStringLiteral("показывает слишком большие картинки: %1").arg(what);
}

// Reads every sheet the page links and each sheet they import, in Qt's order, each once by
// its address as given; counts their rules. Empty, or why the page is refused.
QString readStyleSheets(const QStringList &linked, const QStringList &inlineTexts,
                        const QString &pagePath, HelpPageRead *read, HelpPageShape *shape)
{
    const QUrl page = QUrl::fromLocalFile(pagePath);
    QStringList seen;
    int sheets = 0;
    std::function<QString(const QString &)> take = [&](const QString &href) -> QString {
        if (seen.contains(href)) return {};
        seen.append(href);
        if (++sheets > HelpPageMaxStyleSheets)
            return QStringLiteral("ссылается на слишком много таблиц стилей (их может быть не "
                                  "больше %1, вместе с теми, что они подключают)")
                .arg(HelpPageMaxStyleSheets);
        const QUrl url = page.resolved(QUrl(href));
        if (!url.isLocalFile()) return {};
        const QString path = url.toLocalFile();
        const QString css = read->styleSheets.contains(path) ? read->styleSheets.value(path)
                                                             : readHelpStyleSheet(path);
        if (css.isEmpty()) return {};
        read->styleSheets.insert(path, css);
        shape->styleRules += countStyleRules(css);
        for (const QString &import : styleSheetImports(css)) {
            const QString problem = take(import);
            if (!problem.isEmpty()) return problem;
        }
        return {};
    };
    // Qt reads the sheets as it meets them: links, and the imports of <style> texts.
    for (const QString &href : linked) {
        const QString problem = take(href);
        if (!problem.isEmpty()) return problem;
    }
    for (const QString &css : inlineTexts) {
        shape->styleRules += countStyleRules(css);
        for (const QString &import : styleSheetImports(css)) {
            const QString problem = take(import);
            if (!problem.isEmpty()) return problem;
        }
    }
    return {};
}

// Every picture the read document shows, each address once: its bytes read, within the
// bounds of all pictures together. Empty, or why the page is refused.
QString readPictures(const QTextDocument &document, const QList<QUrl> &backgrounds,
                     const QString &pagePath, HelpPageRead *read)
{
    const QUrl page = QUrl::fromLocalFile(pagePath);
    QList<QUrl> urls = backgrounds;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat())
                urls.append(page.resolved(QUrl(format.toImageFormat().name())));
        }
    }
    qint64 bytes = 0;
    qint64 points = 0;
    QList<QUrl> seen;
    for (const QUrl &url : std::as_const(urls)) {
        if (!url.isLocalFile() || seen.contains(url)) continue;
        seen.append(url);
        if (seen.size() > HelpPageMaxPictures)
            return QStringLiteral("показывает слишком много картинок (их может быть не больше "
                                  "%1)")
                .arg(HelpPageMaxPictures);
        const OutsideFile file = readOutsideFile(url.toLocalFile(), HelpPictureMaxBytes);
        QSize size = RefusedPictureNoteSize;
        // What was read counts, also of a file too large to be shown.
        bytes += file.bytes.size();
        if (bytes > HelpPageMaxPictureBytes)
            return picturesTooLarge(QStringLiteral("вместе больше %1 (все картинки страницы могут "
                                                   "занимать вместе не больше %1)")
                                        .arg(kilobytes(HelpPageMaxPictureBytes)));
        if (file.ok() && !file.cut) {
            const HelpPictureHeader header = readHelpPictureHeader(file.bytes);
            if (header.problem.isEmpty()) size = header.size;
            read->pictures.insert(url, file.bytes);
        }
        points += qint64(size.width()) * size.height();
        if (points > HelpPageMaxPicturePoints)
            return picturesTooLarge(
                QStringLiteral("вместе больше %1 миллионов точек (все картинки страницы "
                               "могут быть вместе не больше четырёх картинок по 2048 × 2048 "
                               "точек)")
                    .arg(HelpPageMaxPicturePoints / 1'000'000));
    }
    return {};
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
    if (shape.styleRules > 0 && shape.elementDepths > HelpPageMaxStyleWork / shape.styleRules)
        return QStringLiteral("устроен слишком сложно: для страницы из %1 элементов в его "
                              "стилях слишком много правил (%2; правила стилей, умноженные на "
                              "элементы страницы и их вложенность, — не больше %3 миллионов)")
            .arg(shape.elements)
            .arg(shape.styleRules)
            .arg(HelpPageMaxStyleWork / 1'000'000);
    return {};
}

qsizetype longestUnbrokenText(const QTextDocument &document)
{
    qsizetype longest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        qsizetype run = 0;
        for (const QChar c : block.text()) {
            run = breaksText(c) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

qint64 countStyleRules(QStringView css)
{
    // Each '{' opens a rule (or an @media block, counted too); the commas of the selector
    // before it add one each. Comments and quoted strings are skipped.
    qint64 rules = 0;
    qint64 commas = 0;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css[i];
        if (c == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const qsizetype end = css.indexOf(u"*/", i + 2);
            i = end < 0 ? css.size() : end + 1;
        } else if (c == u'"' || c == u'\'') {
            const qsizetype end = css.indexOf(c, i + 1);
            i = end < 0 ? css.size() : end;
        } else if (c == u',') {
            ++commas;
        } else if (c == u'{') {
            rules += commas + 1;
            commas = 0;
        } else if (c == u'}' || c == u';') {
            commas = 0;
        }
    }
    return rules;
}

QStringList styleSheetImports(QStringView css)
{
    // As Qt's reader: after an optional @charset, any number of @import rules, each an
    // address (a string or url(...)) and a list of media; only those for the screen (or
    // for every medium) are read.
    QStringList imports;
    qsizetype i = 0;
    const auto skipSpace = [&] {
        for (;;) {
            while (i < css.size() && css[i].isSpace())
                ++i;
            if (css.mid(i).startsWith(u"/*")) {
                const qsizetype end = css.indexOf(u"*/", i + 2);
                i = end < 0 ? css.size() : end + 2;
            } else if (css.mid(i).startsWith(u"<!--")) {
                i += 4;
            } else if (css.mid(i).startsWith(u"-->")) {
                i += 3;
            } else {
                return;
            }
        }
    };
    skipSpace();
    if (css.mid(i).startsWith(u"@charset", Qt::CaseInsensitive)) {
        const qsizetype end = css.indexOf(u';', i);
        i = end < 0 ? css.size() : end + 1;
    }
    for (;;) {
        skipSpace();
        if (!css.mid(i).startsWith(u"@import", Qt::CaseInsensitive)) break;
        i += 7;
        skipSpace();
        QString href;
        if (css.mid(i).startsWith(u"url(", Qt::CaseInsensitive)) {
            const qsizetype end = css.indexOf(u')', i);
            if (end < 0) break;
            href = css.mid(i + 4, end - i - 4).trimmed().toString();
            if (href.size() >= 2 && (href.front() == u'"' || href.front() == u'\'') &&
                href.back() == href.front())
                href = href.mid(1, href.size() - 2);
            i = end + 1;
        } else if (i < css.size() && (css[i] == u'"' || css[i] == u'\'')) {
            const qsizetype end = css.indexOf(css[i], i + 1);
            if (end < 0) break;
            href = css.mid(i + 1, end - i - 1).toString();
            i = end + 1;
        } else {
            break;
        }
        const qsizetype end = css.indexOf(u';', i);
        const QStringView media = css.mid(i, (end < 0 ? css.size() : end) - i).trimmed();
        i = end < 0 ? css.size() : end + 1;
        if (!href.isEmpty() && (media.isEmpty() || media.contains(u"screen", Qt::CaseInsensitive)))
            imports.append(href);
    }
    return imports;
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

namespace
{
HelpPageRead refusedPage(const QString &problem, const QString &path)
{
    HelpPageRead read;
    read.problem = problem;
    read.html = helpMessagePage(problem, path);
    return read;
}
} // namespace

HelpPageRead readHelpPage(const QByteArray &bytes, bool cut, const QString &path)
{
    if (cut)
        return refusedPage(QStringLiteral("слишком велик (страница подсказки может занимать не "
                                          "больше %1)")
                               .arg(kilobytes(HelpPageMaxBytes)),
                           path);
    if (bytes.trimmed().isEmpty()) return refusedPage(QStringLiteral("пуст"), path);
    // First the text, in one pass: a page nested thousands deep must not even be read into
    // a document. Then its style sheets, whose rules Qt tries on every element as it reads
    // the page. Then the document as read, before any layout, and its pictures.
    const QString html = decodeHelpPage(bytes);
    ShapeScanner scanner(html);
    HelpPageShape shape = scanner.scan();
    QString problem = helpPageShapeProblem(shape);
    if (!problem.isEmpty()) return refusedPage(problem, path);
    HelpPageRead read;
    problem = readStyleSheets(scanner.linkedSheets(), scanner.styleTexts(), path, &read, &shape);
    if (problem.isEmpty()) problem = helpPageShapeProblem(shape);
    if (!problem.isEmpty()) return refusedPage(problem, path);
    read.shape = shape;
    read.html = scanner.rewritten();
    // The sheets matter to the measure only for the pictures they name (backgrounds);
    // without them the page is read for its frames alone, at a fraction of the cost.
    const bool sheetsNamePictures =
        std::any_of(read.styleSheets.cbegin(), read.styleSheets.cend(),
                    [](const QString &css) { return css.contains(u"url(", Qt::CaseInsensitive); });
    MeasuringDocument document(path,
                               sheetsNamePictures ? read.styleSheets : QHash<QString, QString>());
    document.setHtml(read.html);
    const HelpPageShape frames = measureHelpDocument(document);
    read.shape.tableDepth = std::max(read.shape.tableDepth, frames.tableDepth);
    read.shape.tableCells = std::max(read.shape.tableCells, frames.tableCells);
    problem = helpPageShapeProblem(frames);
    if (problem.isEmpty()) problem = readPictures(document, document.backgrounds, path, &read);
    if (!problem.isEmpty()) return refusedPage(problem, path);
    return read;
}

HelpPageRead readHelpPageFile(const QString &path)
{
    const OutsideFile file = readOutsideFile(path, HelpPageMaxBytes);
    if (!file.ok()) return refusedPage(outsideFileProblemText(file.problem), path);
    return readHelpPage(file.bytes, file.cut, path);
}

QString helpPageFromBytes(const QByteArray &bytes, bool cut, const QString &path)
{
    return readHelpPage(bytes, cut, path).html;
}

QString helpPageFromFile(const QString &path)
{
    return readHelpPageFile(path).html;
}

namespace
{
// The header of a picture read by `reader`, over `bytes`.
HelpPictureHeader pictureHeader(const QByteArray &bytes, QImageReader &reader)
{
    // A compressed SVG would be unpacked without bound before anything could be checked.
    if (isCompressed(bytes)) return {{}, QStringLiteral("сжата; сжатые картинки не показываются")};
    const QByteArray format = reader.format();
    if (format.isEmpty()) return {{}, QStringLiteral("не картинка или повреждена")};
    if (format.startsWith("svg") && bytes.size() > HelpSvgMaxBytes)
        return {{},
                QStringLiteral("слишком велика (картинка SVG может занимать не больше %1)")
                    .arg(kilobytes(HelpSvgMaxBytes))};
    // The size the file declares (for an SVG its width and height, or its viewBox), read
    // before anything is drawn.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {{}, QStringLiteral("не говорит своего размера или повреждена")};
    if (!withinPixelBounds(size)) return {{}, tooManyPixels(size)};
    return {size, {}};
}
} // namespace

HelpPictureHeader readHelpPictureHeader(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return pictureHeader(bytes, reader);
}

HelpPicture helpPictureFromBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const HelpPictureHeader header = pictureHeader(bytes, reader);
    if (!header.problem.isEmpty()) return refusedPicture(header.problem);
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
