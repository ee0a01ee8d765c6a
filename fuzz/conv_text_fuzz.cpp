// Texts the conversion utility reads from outside: batch texts normalised by
// Run_Batch, and radar header texts read by Read_Key_Value.
#include "common/Prompts.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/RunBatch.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "conv_text_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static suite::ScriptedPrompts prompts;
    static conv::Hub hub(prompts);

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString normalized = conv::normalizeBatchText(text);
    if (normalized.size() > text.size())
        __builtin_trap();   // the squeezes only ever shorten the text
    QString header = text;
    const qsizetype cut = text.indexOf(QLatin1Char('\0'));
    const QString key = cut > 0 ? text.left(qMin<qsizetype>(cut, 24)) : QStringLiteral("NUMBER OF TRACES");
    (void)conv::Read_Key_Value(hub, header, key);
    return 0;
}
