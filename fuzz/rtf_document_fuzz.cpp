// The RTF reader building a formatted document (the text editor) on any bytes.
#include "common/RtfText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);   // fonts for the document
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    suite::rtfToDocument(bytes, doc);
    if (doc.characterCount() > bytes.size() + 1)
        __builtin_trap();   // never more characters than the input has bytes
    return 0;
}
