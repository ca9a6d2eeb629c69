/*
 * Reads an example drawing written as text, checks it line by line and builds its 32 x 32 picture,
 * then encodes it as an icon or cursor file. Parsing only moves forward, from settings to the
 * colour legend to the rows, and stops at the first problem with a message naming the line.
 */
#include "examples/example_art.h"

#include "core/formats/ico_writer.h"
#include "platform/gdi/dib.h"

#include <QFile>
#include <QHash>
#include <QList>

namespace examples {

namespace {

constexpr int kSide = 32;

using platform::Colour;

// Line numbers count from 1 and include blank and comment lines, so they match the line count of
// the text file.
ParsedArt failure(int line, const QString &what)
{
    return {std::nullopt, QStringLiteral("line %1: %2").arg(line).arg(what)};
}

ParsedArt failureAtEnd(const QString &what)
{
    return {std::nullopt, QStringLiteral("at the end: %1").arg(what)};
}

// Exactly six hex digits, read as RRGGBB and repacked with red in the low byte: "FF8000" gives v =
// 0xFF8000, so r = 0xFF, g = 0x80, b = 0x00 and the Colour 0x000080FF.
std::optional<Colour> parseColour(const QByteArray &hex)
{
    if (hex.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return platform::rgb(int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF));
}

bool inSystemTable(Colour c, int depth)
{
    const auto table = platform::gdi::systemPalette(depth);
    for (const auto &q : table)
        if (platform::rgb(q.red, q.green, q.blue) == c)
            return true;
    return false;
}

// Why the colour would not come back as drawn at this depth; "" when it does.
QString colourProblem(Colour c, int depth)
{
    // White is accepted at every depth because it is the transparent colour; 8 and 24 bits accept
    // any colour, and depths other than 1 and 4 fall through with no problem.
    if (c == platform::kWhite || depth == 8 || depth == 24)
        return {};
    if (depth == 1 && c != platform::kBlack)
        return QStringLiteral("only black and white at 1 bit");
    if (depth == 4 && !inSystemTable(c, 4))
        return QStringLiteral("not one of the sixteen colours of 4 bits");
    return {};
}

} // namespace

ParsedArt parseExampleArt(const QByteArray &text)
{
    enum class Part { Settings, Colours, Picture } part = Part::Settings;
    ExampleArt art;
    QHash<char, Colour> legend;
    QList<QByteArray> rows;
    const QList<QByteArray> lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        QByteArray line = lines[n];
        // Drops the carriage return of files saved with CRLF endings.
        if (line.endsWith('\r'))
            line.chop(1);
        // Rows are taken untrimmed, so stray spaces count toward the 32 characters and fail the
        // checks; blank lines among the rows are skipped.
        if (part == Part::Picture) {
            if (line.isEmpty())
                continue;
            if (rows.size() == kSide)
                return failure(lineNo, QStringLiteral("more than %1 rows").arg(kSide));
            if (line.size() != kSide)
                return failure(lineNo, QStringLiteral("a row of %1 characters, not %2").arg(line.size()).arg(kSide));
            for (char ch : line)
                if (!legend.contains(ch))
                    return failure(lineNo, QStringLiteral("'%1' is not in the colours").arg(QChar(ch)));
            rows << line;
            continue;
        }
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QList<QByteArray> words = trimmed.simplified().split(' ');
        // The settings keywords are recognised only before "colours", and a later depth line
        // replaces an earlier one; anything else falls through to "not understood".
        if (words[0] == "depth" && words.size() == 2 && part == Part::Settings) {
            art.depth = words[1].toInt();
            if (art.depth != 1 && art.depth != 4 && art.depth != 8 && art.depth != 24)
                return failure(lineNo, QStringLiteral("the depth is 1, 4, 8 or 24"));
        } else if (words[0] == "hotspot" && words.size() == 3 && part == Part::Settings) {
            bool okX = false, okY = false;
            const int x = words[1].toInt(&okX), y = words[2].toInt(&okY);
            if (!okX || !okY || x < 0 || y < 0 || x >= kSide || y >= kSide)
                return failure(lineNo, QStringLiteral("the hotspot lies inside the picture"));
            art.hotspot = HotSpot{std::int16_t(x), std::int16_t(y)};
        } else if (words[0] == "colours" && words.size() == 1 && part == Part::Settings) {
            part = Part::Colours;
        } else if (words[0] == "picture" && words.size() == 1 && part == Part::Colours) {
            part = Part::Picture;
        } else if (part == Part::Colours && words.size() == 2 && words[0].size() == 1) {
            const char ch = words[0][0];
            const auto colour = parseColour(words[1]);
            if (!colour)
                return failure(lineNo, QStringLiteral("a colour is six hexadecimal digits, RRGGBB"));
            if (legend.contains(ch))
                return failure(lineNo, QStringLiteral("'%1' is given twice").arg(QChar(ch)));
            if (art.depth == 0)
                return failure(lineNo, QStringLiteral("the depth comes before the colours"));
            if (const QString problem = colourProblem(*colour, art.depth); !problem.isEmpty())
                return failure(lineNo, QStringLiteral("%1: %2").arg(QString::fromLatin1(words[1]), problem));
            legend.insert(ch, *colour);
        } else {
            return failure(lineNo, QStringLiteral("not understood: %1").arg(QString::fromUtf8(trimmed)));
        }
    }
    // Catches files that stop early: no depth at all, or fewer than 32 rows, including a file with
    // no picture section.
    if (art.depth == 0)
        return failureAtEnd(QStringLiteral("no depth"));
    if (rows.size() != kSide)
        return failureAtEnd(QStringLiteral("%1 rows, not %2").arg(rows.size()).arg(kSide));

    // Every character was checked against the legend when its row was read, so each lookup finds a
    // colour.
    art.picture = platform::gdi::Surface(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            platform::gdi::setPixel(art.picture, x, y, legend.value(rows[y][x]));
    return {std::move(art), {}};
}

ParsedArt readExampleArt(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {std::nullopt, f.errorString()};
    return parseExampleArt(f.readAll());
}

std::vector<std::uint8_t> encodeExample(const ExampleArt &art)
{
    // The icon is always encoded first; a hotspot turns those bytes into a cursor file.
    const auto icon = core::formats::encodeIcon(art.picture, art.depth, core::formats::kPaletteHigh);
    if (!art.hotspot)
        return icon;
    return core::formats::iconToCursor(icon, art.hotspot->x, art.hotspot->y);
}

} // namespace examples
