#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Small DNG files made at test time with libtiff, as a camera or a raw
// converter writes them: a small thumbnail in the first directory, the
// sensor's colour filter array data and a JPEG preview in sub-directories,
// the camera's facts in the EXIF directory.
namespace quorvel::test {

struct DngSpec {
    // The scene, stored as the sensor saw it (before the orientation turns it).
    QImage scene;
    // Long edge of the embedded JPEG preview (a reduced copy of the scene);
    // 0: no preview beside the thumbnail.
    int previewLongEdge = 0;
    // A JPEG to embed as the preview as it is, instead of one made from the
    // scene (previewLongEdge then only says that there is one).
    QByteArray previewJpeg;
    // The colour filter array data holds the scene at this size (RGGB,
    // 16 bits); empty: the scene's size.
    QSize rawSize;
    // False: the raw data is stored with a compression nobody decodes.
    bool rawDecodable = true;
    int orientation = 1;
    // The EXIF facts written (ISO, exposure, lens); the Make is "Quorvel"
    // and the Model "Test DNG".
    int iso = 400;
};

// The DNG's bytes. Throws std::runtime_error when it cannot be made.
QByteArray makeDng(const DngSpec& spec);

// A plain 8-bit RGB TIFF photo of the picture (Qt has no TIFF writer here).
QByteArray makeTiff(const QImage& picture);

} // namespace quorvel::test
