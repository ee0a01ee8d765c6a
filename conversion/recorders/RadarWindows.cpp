// The radar converters' shared window parts, and the EKKO DT1 and RAMAC windows.
#include "conversion/recorders/RadarWindows.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/TextFile.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/RunBatch.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace conv {

// ---------------------------------------------------------------- shared

RadarWindow::RadarWindow(Hub& hub, const QString& caption, const char* formName) : RecorderWindow(hub, caption)
{
    // The form name, such as "DT1", becomes the object name.
    setObjectName(QLatin1String(formName));
}

// Loops while the box's value rounds to 0, writing each answer into the box; a cancelled prompt
// returns nothing. The prompt is seeded with preset unless preset is a null QString, in which case
// the box text is used. wholeBox then applies the label and the range.
std::optional<qint32> RadarWindow::askedBox(QLineEdit* box, const QString& label, const QString& prompt,
                                            const QString& preset, qint64 min, qint64 max)
{
    while (suite::roundHalfEven(numberBox(box)) == 0) {
        const auto answer = prompts().input(kMessageTitle, prompt, preset.isNull() ? box->text() : preset);
        if (!answer)
            return std::nullopt;
        box->setText(*answer);
    }
    return wholeBox(box, label, min, max);
}

bool RadarWindow::mayReplace(const QString& output, const QString& question)
{
    // Asks only when the output already exists; true means go ahead.
    return !suite::FileExists(output) || prompts().yes(kMessageTitle, question);
}

void RadarWindow::verifyParameters()
{
    prompts().message(kMessageTitle, QStringLiteral("Verify your parameters..."), suite::Icon::Critical);
}

void RadarWindow::showFailure(const ConversionOutcome& out, const QString& suffix)
{
    prompts().message(kMessageTitle, failureText(out, lineBreak(), suffix), suite::Icon::Critical);
}

void RadarWindow::cannotRead(const QString& path, const QString& why)
{
    prompts().message(kMessageTitle, path + QStringLiteral(": ") + why, suite::Icon::Critical);
}

// A negative maxBytes reads the whole file, otherwise at most maxBytes bytes. A message is shown
// to the user before nothing is returned.
std::optional<QByteArray> RadarWindow::fileBytes(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        cannotRead(path, QStringLiteral("no such file"));
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        cannotRead(path, QStringLiteral("cannot be read (%1)").arg(f.errorString()));
        return std::nullopt;
    }
    return maxBytes < 0 ? f.readAll() : f.read(maxBytes);
}

QCheckBox* RadarWindow::addTick(const char* name, const QString& caption, int row)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QLatin1String(name));
    // The tick spans both grid columns of its row.
    grid_->addWidget(c, row, 0, 1, 2);
    return c;
}

QPlainTextEdit* RadarWindow::addHeaderBox(const char* name, int row)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setMinimumSize(420, 150);
    // Without wrapping, each header line shows as it stands in the file.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid_->addWidget(box, row, 0, 1, 2);
    return box;
}

void RadarWindow::conversionOk(const QString& output, const ConversionOutcome& out)
{
    prompts().message(kMessageTitle,
                      endText(QStringLiteral("Conversion OK! ") + output + QStringLiteral(" has been recorded"), out,
                              lineBreak()),
                      suite::Icon::Information);
}

// ---------------------------------------------------------------- DT1

Dt1::Dt1(Hub& hub) : RadarWindow(hub, QStringLiteral("Radar EKKO DT1 to SU"), "DT1")
{
    centreOnShow(true);
    int row = 0;
    // The button takes column 0 of the current row, and row advances only after the text beside
    // it, so each button sits next to its box.
    connect(addButton("Command1", QStringLiteral("Input file"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Dt1::Choix_IP));
    Text1 = addText("Text1", QStringLiteral(" "), QString(), row++);
    Text1->setMinimumWidth(360);
    onDoubleClick(Text1, owned(&Dt1::Choix_IP));
    addButton("Command2", QStringLiteral("Output file"), row, 0, 1);   // no handler
    Text2 = addText("Text2", QStringLiteral(" "), QString(), row++);
    onDoubleClick(Text2, owned(&Dt1::Choix_OP));
    Text8 = addBox("Text8", nullptr, QStringLiteral("Number of channel"), QStringLiteral(" "), QString(), row++);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Samples per trace"), QStringLiteral(" 480"), QString(), row++);
    Text5 = addBox("Text5", nullptr, QStringLiteral("Sampling rate (nS)"), QStringLiteral(" 4"), QString(), row++);
    filterKeys(Text5, QStringLiteral("0123456789"));
    Text4 = addBox("Text4", nullptr, QStringLiteral("Trace spacing (cm)"), QStringLiteral(".20"), QString(), row++);
    filterKeys(Text4, QStringLiteral("0123456789"));
    // Read-only, because only the header fills it.
    Text7 = addBox("Text7", nullptr, QStringLiteral("Recording time (nS)"), QStringLiteral(" 1920"), QString(), row++);
    Text7->setReadOnly(true);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Time zero at point"), QStringLiteral("0"),
                   QStringLiteral("Enter here the number of samples to remove from each trace"), row++);
    RichTextBox1 = addHeaderBox("RichTextBox1", row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command5", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Dt1::Command5_Click));
    // Shares the Info row in column 1, and row advances after it.
    connect(addButton("Command3", QStringLiteral("Convert"), row++, 1, 1), &QPushButton::clicked, this,
            owned(&Dt1::Command3_Click));
    finishLayout();
}

// Picks the DT1 input, proposes an output name, then fills the boxes from the .HD companion. Boxes
// keep their earlier values when no companion is found or it cannot be read.
void Dt1::Choix_IP()
{
    CmDialog2& d = hub_.dialog();
    d.Flags = CmDialog2::Flag_MultiSelect;
    d.InitDir = state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("DT1 file selection");
    d.Filter = QStringLiteral("Record |*.DT1|All files|*.*|");
    d.FileName = QStringLiteral("*.dt1");
    if (!d.ShowOpen())
        return;
    state().Input_File = d.FileName;
    Text1->setText(state().Input_File);
    Text2->setText(outputProposal(state().Input_File));
    state().Output_File = Text2->text();
    const QString hd = companionFile(state().Input_File, QStringLiteral("HD"));
    if (hd.isEmpty()) {
        RichTextBox1->setPlainText(QStringLiteral(" No RAD file available for ") + state().Input_File + lineBreak());
        return;
    }
    QString why;
    const auto text = readHeaderText(hd, &why);
    // The reason appears both in the header box and in a message.
    if (!text) {
        RichTextBox1->setPlainText(why);
        cannotRead(hd, why);
        return;
    }
    RichTextBox1->setPlainText(headerDisplayText(*text));
    const Dt1Header h = readDt1Header(hub_, *text);
    Text6->setText(suite::plainNumberText(h.samples));
    Text3->setText(suite::plainNumberText(h.timeZero));
    Text8->setText(suite::plainNumberText(h.traces));
    Text7->setText(suite::plainNumberText(h.window));
    // Skipped for 0 samples or 0 traces, so Text5 and Text4 then keep their values. Example: 1920
    // / 480 sets Text5 to 4.
    if (const auto interval = h.interval())
        Text5->setText(suite::plainNumberText(*interval));
    if (const auto spacing = h.spacing())
        Text4->setText(suite::plainNumberText(*spacing));
}

bool RadarWindow::inputAndOutputReady(const QString& input, const QString& output)
{
    // Checks existence first; the replacement question follows only for an input that exists.
    if (!suite::FileExists(input)) {
        prompts().message(kMessageTitle, QStringLiteral("Input file does not exists!"), suite::Icon::Critical);
        return false;
    }
    return mayReplace(output, QStringLiteral("Outfile name already exists, kill this file ?"));
}

ConversionOutcome RadarWindow::runProfileJob(ProfileJob& job, QProgressBar* bar, bool hideBar)
{
    // The lambda keeps the bar pointer, so the bar must outlive the conversion. The trace number
    // is cast to int for setValue.
    job.progress = [bar](qint64 i) { bar->setValue(int(i)); };
    ConversionOutcome out;
    {
        // Scoped to the conversion alone, so the pointer is restored before any failure message
        // appears.
        BusyPointer busy(hub_);
        out = runProfileConversion(job);
    }
    if (hideBar)
        bar->setVisible(false);
    // Failures are reported here, and callers only return.
    if (!out.ok)
        showFailure(out);
    return out;
}

void RadarWindow::chooseRadarOutput(QLineEdit* box)
{
    CmDialog2& d = hub_.dialog();
    d.Flags = CmDialog2::Flag_MultiSelect;
    // Box and state change only when a path is returned.
    if (const auto path = chooseOutput(QStringLiteral("SU file selection"),
                                       QStringLiteral("SU file |*.SU|All files|*.*|"), QStringLiteral("*.SU"),
                                       state().Work_Folder)) {
        box->setText(*path);
        state().Output_File = *path;
    }
}

void Dt1::Choix_OP()
{
    chooseRadarOutput(Text2);
}

void Dt1::Command3_Click()
{
    // Runs before any check, even when the output box is empty.
    Find_SU_Folder(hub_);   // the module folder later tools use
    const QString output = Text2->text();
    state().Output_File = output;
    if (output.isEmpty())
        return;
    // The replacement question comes before the boxes are parsed, so a user may agree and then
    // stop on a bad box.
    if (!mayReplace(output, QStringLiteral("Output file name already exists, kill this file ?")))
        return;
    // Each box is read only if the one before it parsed, so at most one box complaint is shown.
    const auto r = wholeBox(Text3, QStringLiteral("Time zero at point"), INT_MIN, INT_MAX);
    const auto traces = r ? wholeBox(Text8, QStringLiteral("Number of channel"), INT_MIN, INT_MAX) : std::nullopt;
    const auto ns = traces ? wholeBox(Text6, QStringLiteral("Samples per trace"), INT_MIN, INT_MAX) : std::nullopt;
    if (!ns)
        return;
    const double rate = numberBox(Text5);
    const auto dt = nanosecondsToDt(rate);
    if (!dt) {
        showFailure(ConversionOutcome{false, rec::failure::DoesNotFit,
                                      QStringLiteral("Sampling rate (nS): %1 ns gives no dt of 1 to 32767 "
                                                     "(0.001 to 32.767 ns)")
                                          .arg(suite::plainNumberText(rate))});
        return;
    }
    // Samples must be 1 to 32767, traces at least 1, and time zero from 0 up to samples − 1.
    // Example: 480 samples with time zero 480 is refused.
    if (*ns < 1 || *ns > 32767 || *traces < 1 || *r < 0 || *r >= *ns) {
        verifyParameters();
        return;
    }
    // Counts above 32767 leave Nb_Channels as it was, but the conversion still runs with the full
    // count.
    if (*traces <= 32767)
        state().Nb_Channels = qint16(*traces);
    state().SU_ns = *ns;
    state().SU_dt = *dt;
    state().Input_File = Text1->text();

    ProfileJob job;
    // Lives on the stack for the whole synchronous call, so job.decoder stays valid.
    const rec::Dt1Decoder decoder;
    job.decoder = &decoder;
    job.params.traces = *traces;
    job.params.samples = *ns;
    job.params.timeZero = *r;
    job.params.interval = *dt;
    job.params.spacing = numberBox(Text4);
    job.input = state().Input_File;
    job.output = output;
    ProgressBar1->setVisible(true);
    // Example: 100 traces gives a range of 1 to 102. The minimum of 2 keeps the range non-empty
    // for a single trace.
    ProgressBar1->setRange(1, qMax(2, *traces) + 2);
    ProgressBar1->setValue(1);
    // true hides the bar afterwards, whatever the result.
    if (!runProfileJob(job, ProgressBar1, true).ok)
        return;
    prompts().message(kApplicationTitle, QStringLiteral("OK, Conversion done"));
}

void Dt1::Command5_Click()
{
    prompts().message(kMessageTitle,
                      linesText({"DT1 to SU Translation",
                                 " This module can convert DT1 radar file to SU format using MORLEVY.EXE",
                                 " You must only select DT1 file and the output file name",
                                 " Number of sample per trace is necessary ! ", "  "}),
                      suite::Icon::Information);
}

void Dt1::Close_form()
{
    close();
}

// ---------------------------------------------------------------- RAMAC

RadarF::RadarF(Hub& hub) : RadarWindow(hub, QStringLiteral("RAMAC  file conversion"), "Radar_F")
{
    int row = 0;
    connect(addButton("Command3", QStringLiteral("Input RAMAC file"), row, 0, 1), &QPushButton::clicked, this,
            owned(&RadarF::Lit_RAMAC));
    Text1 = addText("Text1", QStringLiteral("XXX"), QStringLiteral("Click here and select the first channel of your record"),
                    row++);
    Text1->setMinimumWidth(360);
    onDoubleClick(Text1, owned(&RadarF::Lit_RAMAC));
    Text5 = addBox("Text5", nullptr, QStringLiteral("Output SU file name"), QStringLiteral("*.SU"), QString(), row++);
    Text2 = addBox("Text2", nullptr, QStringLiteral("Number of channel"), QStringLiteral(" "), QString(), row++);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Samples per trace"), QStringLiteral(" 480"), QString(), row++);
    Text4 = addBox("Text4", nullptr, QStringLiteral("Sample rate (NanoS)"), QStringLiteral(" 4"), QString(), row++);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Trace spacing"), QStringLiteral(".20"), QString(), row++);
    Text7 = addBox("Text7", nullptr, QStringLiteral("Recording time (ns)"), QStringLiteral(" 1920"), QString(), row++);
    Text7->setReadOnly(true);
    Text8 = addBox("Text8", nullptr, QStringLiteral("Time zero at point"), QStringLiteral("0"),
                   QStringLiteral("Enter here the number of samples to remove from each trace"), row++);
    RichTextBox1 = addHeaderBox("RichTextBox1", row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command1", QStringLiteral("Convert"), row++), &QPushButton::clicked, this,
            owned(&RadarF::Command1_Click));
    // Every change to Text1, including the setText in Lit_RAMAC, rewrites the proposed output name
    // and replaces any name typed by hand.
    connect(Text1, &QLineEdit::textChanged, this, &RadarF::Text1_Change);
    finishLayout();
}

void RadarF::Text1_Change()
{
    Text5->setText(outputProposal(Text1->text()));
}

// Proposes 512 samples and length / 1024 traces before any header is read. Example: 491520 bytes
// gives " 480". A .rad companion then overrides every box, including with 0 for a missing key.
// Without a companion, the proposals stay.
void RadarF::Lit_RAMAC()
{
    CmDialog2& d = hub_.dialog();
    d.InitDir = state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("File selection");
    d.Filter = QStringLiteral("Radar files|*.rd3|All files|*.*|");
    d.FileName = QStringLiteral("*.rd3");
    if (!d.ShowOpen())
        return;
    Text1->setText(d.FileName);
    state().Input_File = Text1->text();
    const QFileInfo data(state().Input_File);
    if (!data.isFile()) {
        cannotRead(state().Input_File, QStringLiteral("no such file"));
        return;
    }
    // Later dialogs open in the input's folder, stored with a trailing slash.
    state().Work_Folder = folderOf(state().Input_File) + QLatin1Char('/');
    Text6->setText(QStringLiteral("512"));
    Text2->setText(ramacTraceProposal(data.size()));
    const QString rad = companionFile(state().Input_File, QStringLiteral("rad"));
    if (rad.isEmpty())
        return;
    QString why;
    const auto text = readHeaderText(rad, &why);
    if (!text) {
        cannotRead(rad, why);
        return;
    }
    RichTextBox1->setPlainText(headerDisplayText(*text));
    const RamacHeader h = readRamacHeader(hub_, *text);
    Text6->setText(suite::plainNumberText(h.samples));
    Text2->setText(suite::plainNumberText(h.traces));
    Text4->setText(suite::plainNumberText(h.interval));
    Text7->setText(suite::plainNumberText(h.window));
    Text3->setText(suite::plainNumberText(h.spacing));
}

std::optional<qint16> RadarF::samplingRate()
{
    // Reports a rate whose dt falls outside 1 to 32767.
    const auto refuse = [this](double ns) {
        showFailure(ConversionOutcome{false, rec::failure::DoesNotFit,
                                      QStringLiteral("Sample rate (NanoS): %1 ns gives no dt of 1 to 32767 "
                                                     "(0.001 to 32.767 ns)")
                                          .arg(suite::plainNumberText(ns))});
    };
    double ns = numberBox(Text4);
    // Loops while ns × 1000 rounds to 0, that is for |ns| up to about 0.0005, writing each answer
    // back into the box. A cancelled prompt returns nothing.
    while (suite::roundHalfEven(ns * 1000.0) == 0) {
        const auto answer = prompts().input(kMessageTitle, QStringLiteral(" Enter the sampling rate (nanoS)"),
                                            QStringLiteral("0"));
        if (!answer)
            return std::nullopt;
        ns = suite::readNumber(*answer);
        Text4->setText(suite::plainNumberText(ns));
    }
    const auto dt = nanosecondsToDt(ns);
    if (!dt)
        refuse(ns);
    return dt;
}

void RadarF::Command1_Click()
{
    state().Input_File = Text1->text();
    const QString output = Text5->text();
    state().Output_File = output;
    if (!mayReplace(output, QStringLiteral("Output file name already exists, kill this file ?")))
        return;
    // Unlike DT1, the rate is checked before the counts. A samples value of 0 is then asked for
    // through askedBox rather than refused.
    const auto dt = samplingRate();
    if (!dt)
        return;
    const auto r = wholeBox(Text8, QStringLiteral("Time zero at point"), INT_MIN, INT_MAX);
    const auto traces = r ? wholeBox(Text2, QStringLiteral("Number of channel"), INT_MIN, INT_MAX) : std::nullopt;
    const auto ns = traces ? askedBox(Text6, QStringLiteral("Samples per trace"),
                                      QStringLiteral(" Enter the number of sample per trace"), QStringLiteral("0"),
                                      INT_MIN, INT_MAX)
                           : std::nullopt;
    if (!ns)
        return;
    // Same limits as DT1: samples 1 to 32767, at least one trace, and time zero below samples.
    if (*ns < 1 || *ns > 32767 || *traces < 1 || *r < 0 || *r >= *ns) {
        verifyParameters();
        return;
    }
    ProfileJob job;
    const rec::RamacDecoder decoder;
    job.decoder = &decoder;
    job.params.traces = *traces;
    job.params.samples = *ns;
    job.params.timeZero = *r;
    job.params.interval = *dt;
    job.params.spacing = numberBox(Text3);
    // The RAMAC job also passes the data file's modification time in params.stamp.
    job.params.stamp = QFileInfo(state().Input_File).lastModified();
    job.input = state().Input_File;
    job.output = output;
    // Unlike DT1, there is no +2 margin, the bar is not made visible here, and runProfileJob is
    // called without hideBar.
    ProgressBar1->setRange(1, qMax(2, *traces));
    if (!runProfileJob(job, ProgressBar1).ok)
        return;
    // The size shown is the output's byte count as QFileInfo reads it after the conversion.
    prompts().message(kApplicationTitle, QStringLiteral("OK Conversion done ") + output + QStringLiteral("   ") +
                                             QString::number(QFileInfo(output).size()));
}

void RadarF::Close_form()
{
    close();
}

} // namespace conv
