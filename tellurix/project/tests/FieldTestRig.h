#pragma once
// A small stand-in for the "Field data" tab: the controls the field-record
// load, the field-record screen and the shot table use, wired to the three
// controllers, with scripted prompts and a private settings folder.
#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/project/FieldRecord.h"
#include "tellurix/project/FieldScreen.h"
#include "tellurix/project/ShotTable.h"
#include "tellurix/project/SyntheticSurvey.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// Members are destroyed in reverse order, so the three controllers go first, while the state,
// controls and prompts they were built with still exist.
struct FieldTestRig {
    QTemporaryDir dir;
    QWidget window;
    tlx::Controls c;
    tlx::Program_State st;
    suite::ScriptedPrompts prompts;
    std::unique_ptr<tlx::FieldScreen> screen;
    std::unique_ptr<tlx::ShotTable> table;
    std::unique_ptr<tlx::FieldRecord> record;

    explicit FieldTestRig(QSize screenSize = QSize(800, 400)) {
        qputenv("TELLURIX_CONFIG_DIR", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        window.setObjectName(QStringLiteral("tellurix"));
        // The extra 400 by 200 pixels leave room for the grid placed to the right of the screen
        // (at x = width + 10, 380 wide) and for the row of controls under it.
        window.resize(screenSize.width() + 400, screenSize.height() + 200);
        c.window = &window;
        c.grid = new QTableWidget(&window);
        c.grid->setObjectName(QStringLiteral("grid"));
        c.grid->setGeometry(screenSize.width() + 10, 0, 380, screenSize.height());
        c.ecran1 = new suite::PictureBox(&window);
        c.ecran1->setObjectName(QStringLiteral("ecran1"));
        c.ecran1->setGeometry(0, 0, screenSize.width(), screenSize.height());
        c.VScroll3 = new QScrollBar(Qt::Vertical, &window);
        c.A_Clik = new QCheckBox(QStringLiteral("Clip Amplitude"), &window);
        c.Text4 = new QLineEdit(&window);
        c.Text10 = new QLineEdit(&window);
        c.Text18 = new QLineEdit(&window);
        // Text9, Text17 and nt2d are kept only as children of the window and are reached by object
        // name, as box() does for line edits; Text17 starts with the text "1".
        auto* text9 = new QLineEdit(&window);
        text9->setObjectName(QStringLiteral("Text9"));
        auto* text17 = new QLineEdit(QStringLiteral("1"), &window);
        text17->setObjectName(QStringLiteral("Text17"));
        c.Accueil = new QLabel(&window);
        auto* nt2d = new QAction(QStringLiteral("Number of trace to display"), &window);
        nt2d->setObjectName(QStringLiteral("nt2d"));
        c.Command2 = new QPushButton(QStringLiteral("Load a TLX file"), &window);
        c.Command3 = new QPushButton(QStringLiteral("Run Processing"), &window);
        c.Command14 = new QPushButton(QStringLiteral("Save a TLX file"), &window);
        c.Command15 = new QPushButton(QStringLiteral("Load a SU file"), &window);
        c.Command33 = new QPushButton(QStringLiteral("Edit Grid with EXCEL"), &window);
        // Every other control is moved to the same point just below the screen, so they overlap.
        for (QWidget* w : std::initializer_list<QWidget*>{c.VScroll3, c.A_Clik, c.Text4, c.Text10,
                                                         c.Text18, text9, text17, c.Accueil,
                                                         c.Command2, c.Command3, c.Command14,
                                                         c.Command15, c.Command33})
            w->move(0, screenSize.height() + 10);
        c.Command3->setEnabled(false);
        c.Command14->setEnabled(false);

        screen = std::make_unique<tlx::FieldScreen>(st, c, prompts);
        table = std::make_unique<tlx::ShotTable>(st, c, prompts);
        record = std::make_unique<tlx::FieldRecord>(st, c, prompts);
        record->setFieldScreen(screen.get());
        record->setShotTable(table.get());
        // SUITE_BIN_DIR is a compile-time macro; the batch timeout is 60000.
        record->setModuleFolder(QStringLiteral(SUITE_BIN_DIR));
        record->setScriptFolder(dir.path());
        record->setBatchTimeout(60000);
        // The signals are connected only after every setter above has run.
        screen->connectSignals();
        table->connectSignals();
        record->connectSignals();
        window.show();
        // QVERIFY returns from the enclosing function and cannot be used in a constructor, so this
        // helper only warns; the picture buffer is resized after the wait either way.
        QVERIFY_QUIET(QTest::qWaitForWindowExposed(&window));
        c.ecran1->resizeBuffer();
    }

    // Guarded QVERIFY for a constructor.
    static void QVERIFY_QUIET(bool ok) { if (!ok) qWarning("window not exposed"); }

    // A failed write only logs the error text; the path is returned anyway, so a test notices the
    // problem when it opens the file.
    QString make(const QString& name, const tlx::synth::Options& o,
                 const tlx::synth::Model& m = tlx::synth::Model::standard()) {
        const QString path = dir.filePath(name);
        std::string error;
        if (!tlx::synth::writeSurvey(QFile::encodeName(path).toStdString(), m, o, &error))
            qWarning("%s", error.c_str());
        return path;
    }

    // Returns null when no line edit carries that object name.
    QLineEdit* box(const char* name) { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sentinel -999999 stands for both a file that does not open and a word that cannot be read;
// word16 uses -9999 for the same two cases.
inline qint32 word32(const QString& path, qint64 trace, int byte) {
    suite::SuFile f;
    if (!f.open(path)) return -999999;
    return f.readInt32(trace, byte).value_or(-999999);
}

inline qint16 word16(const QString& path, qint64 trace, int byte) {
    suite::SuFile f;
    if (!f.open(path)) return -9999;
    return f.readInt16(trace, byte).value_or(-9999);
}

inline bool hasMessageStarting(const suite::ScriptedPrompts& p, const QString& prefix) {
    for (const QString& m : p.messages())
        if (m.startsWith(prefix)) return true;
    return false;
}

// Counts every pixel that is not pure white, so an all-white image gives 0.
inline int countNotWhite(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}
