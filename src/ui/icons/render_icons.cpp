// Build tool: renders one SVG picture at given sizes.
//
//   memvane_render_icons PICTURE.svg OUTPUT_FOLDER NAME SIZE...
//
// writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png for every SIZE (the installed
// icons);
//
//   memvane_render_icons --source PICTURE.svg OUTPUT.cpp VARIABLE SIZE...
//
// writes a C++ source that defines memvane::VARIABLE, the picture's pixels
// at every SIZE (see src/ui/TrayPictureData.h), so that the program shows
// it without decoding a file or loading an image plugin.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

// Draws the picture over the whole square: QSvgRenderer fits it to the painter's viewport, which
// here is the full image, so one renderer serves every size in turn.
QImage render(QSvgRenderer& renderer, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. Without the fill, the places the picture leaves
    // uncovered would show noise instead of being transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Reads the arguments from index first to the end as decimal sizes from 1 to 1024: "48" is taken,
// while "48px", "0" and "1025" are refused. On false, sizes may already hold the ones read before
// the bad one.
bool parseSizes(int argc, char** argv, int first, std::vector<int>& sizes) {
    for (int i = first; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "%s: not a size\n", argv[i]);
            return false;
        }
        sizes.push_back(size);
    }
    return true;
}

int writePngs(QSvgRenderer& renderer, const QDir& output, const QString& name,
              const std::vector<int>& sizes) {
    for (const int size : sizes) {
        // One arg() call fills both %1 marks, so 48 gives "48x48/apps".
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = output.filePath(folder + QLatin1Char('/') + name + ".png");
        // The folder has to come first, as QImage::save does not create missing ones; mkpath also
        // succeeds when the folder exists. The first failure ends the run, and pictures written
        // before it stay.
        if (!output.mkpath(folder) || !render(renderer, size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

int writeSource(QSvgRenderer& renderer, const QString& path, const QString& variable,
                const std::vector<int>& sizes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by memvane_render_icons at build time; not to be edited.\n"
        << "#include \"ui/TrayPictureData.h\"\n\n"
        << "namespace memvane {\n\nnamespace {\n\n";
    for (const int size : sizes) {
        const QImage image = render(renderer, size);
        // The size is part of the array's name, kPixels48 for 48, which the table written further
        // down relies on.
        out << "const std::uint32_t kPixels" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            // The cast holds because render() makes a format of 32 bits per pixel. The values
            // written are therefore premultiplied ARGB.
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            out << "\n   ";
            for (int x = 0; x < size; ++x) {
                // Padding keeps the columns even: a fully transparent pixel is 0 and comes out as
                // 0x00000000u.
                out << " 0x" << QString::number(line[x], 16).rightJustified(8, QLatin1Char('0'))
                    << "u,";
            }
        }
        out << "\n};\n\n";
    }
    out << "const TrayPictureSize kSizes[] = {\n";
    for (const int size : sizes) {
        out << "    {" << size << ", kPixels" << size << "},\n";
    }
    // A const at namespace scope has internal linkage in C++, so the generated definition needs
    // the word extern to be visible to other sources.
    out << "};\n\n}  // namespace\n\n"
        << "extern const std::span<const TrayPictureSize> " << variable << "{kSizes};\n\n"
        << "}  // namespace memvane\n";
    // Text passes through two buffers, the stream's and the file's. A full disk may show only when
    // they are emptied, so both are flushed before success is reported.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool source = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--source");
    const int first = source ? 2 : 1;
    // Picture, output, name and at least one size must follow: argc is at least 5 in the plain
    // form and 6 with --source.
    if (argc < first + 4) {
        std::fprintf(stderr,
                     "usage: %s PICTURE.svg OUTPUT_FOLDER NAME SIZE...\n"
                     "       %s --source PICTURE.svg OUTPUT.cpp VARIABLE SIZE...\n",
                     argv[0], argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[first]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a valid SVG picture\n", argv[first]);
        return 1;
    }
    std::vector<int> sizes;
    // Sizes are checked before anything is written, so a bad one leaves no partial output. Wrong
    // arguments end with 2, a failure in the work with 1.
    if (!parseSizes(argc, argv, first + 3, sizes)) {
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[first + 1]);
    const QString name = QString::fromLocal8Bit(argv[first + 2]);
    return source ? writeSource(renderer, output, name, sizes)
                  : writePngs(renderer, QDir(output), name, sizes);
}
