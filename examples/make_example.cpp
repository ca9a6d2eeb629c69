// Build step: turns one example drawn as text into its icon or cursor file.
//
//     make_example examples/icons/disquette.txt build/icon/disquette.ico

#include "examples/example_art.h"

#include "platform/file_io.h"

#include <QString>

#include <cstdio>

// Reads one drawing, checks that the output's kind matches the art and writes the encoded bytes
// atomically. It exits with 2 on wrong usage, and with 1 on any parse, kind or write error,
// printing the offending path first.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_example <drawing.txt> <output file>\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const examples::ParsedArt parsed = examples::readExampleArt(in);
    if (!parsed.art) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(parsed.error));
        return 1;
    }
    // Only a name ending in .cur, in any case, asks for a cursor.
    const bool cursorWanted = out.endsWith(QStringLiteral(".cur"), Qt::CaseInsensitive);
    if (cursorWanted != parsed.art->hotspot.has_value()) {
        std::fprintf(stderr, "%s: a cursor has a hotspot, an icon none\n", argv[1]);
        return 1;
    }
    const auto result = platform::writeFileAtomically(out, examples::encodeExample(*parsed.art));
    if (!result.ok) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(result.error));
        return 1;
    }
    return 0;
}
