#pragma once
// The widgets the record-screen controller needs, offscreen, on the survey of
// ScreensFixture.h: two screens of 300 x 400 pixels with their time scales,
// scroll bars, option frames and a menu bar holding "time_line".
//
// With the three traces of the fixture each trace band is 100 pixels wide,
// and with the sample window 1..201 one pixel row is half a sample (pixel
// row r shows y = 1 + r / 2).

#include "ScreensFixture.h"

#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/screens/RecordScreens.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace screens_rig {

struct Rig {
    QWidget host;
    tlx::Controls c;
    tlx::Program_State st;
    suite::ScriptedPrompts prompts;
    std::unique_ptr<tlx::RecordScreens> rs;
    int picked = 0;

    explicit Rig(const screens_fixture::Survey& sv, QSize screen = QSize(300, 400))
    {
        host.resize(screen.width() * 2 + 600, screen.height() + 60);
        auto box = [&](const char* name, QRect g) {
            auto* b = new suite::PictureBox(&host);
            b->setObjectName(QLatin1String(name));
            b->setGeometry(g);
            return b;
        };
        const int w = screen.width(), h = screen.height();
        c.window = &host;
        c.EcranP = box("EcranP", QRect(0, 0, w, h));
        c.Echelle_P = box("Echelle_P", QRect(w, 0, 40, h));
        c.EcranS = box("EcranS", QRect(w + 50, 0, w, h));
        c.Echelle_S = box("Echelle_S", QRect(2 * w + 50, 0, 40, h));
        c.HScroll1 = new QScrollBar(Qt::Horizontal, &host);
        c.HScroll1->setObjectName(QStringLiteral("HScroll1"));
        c.HScroll1->setGeometry(0, h, w, 16);
        c.HScroll2 = new QScrollBar(Qt::Horizontal, &host);
        c.HScroll2->setObjectName(QStringLiteral("HScroll2"));
        c.HScroll2->setGeometry(w + 50, h, w, 16);
        c.VScroll1 = new QScrollBar(Qt::Vertical, &host);
        c.VScroll1->setObjectName(QStringLiteral("VScroll1"));
        c.VScroll2 = new QScrollBar(Qt::Vertical, &host);
        c.VScroll2->setObjectName(QStringLiteral("VScroll2"));
        c.Frame4 = new QGroupBox(&host);
        c.Frame4->setGeometry(2 * w + 100, 0, 240, h);
        c.Frame5 = new QGroupBox(&host);
        c.Frame5->setGeometry(2 * w + 350, 0, 240, h);
        c.menuBar = new QMenuBar(&host);
        c.menuBar->addMenu(QStringLiteral("Configuration"))
            ->addAction(QStringLiteral("Time line spacing"))
            ->setObjectName(QStringLiteral("time_line"));
        c.menuBar->hide();   // reached by its items only
        host.show();
        if (!QTest::qWaitForWindowExposed(&host))
            qWarning("test window not exposed");
        for (auto* b : {c.EcranP, c.EcranS, c.Echelle_P, c.Echelle_S})
            b->resizeBuffer();

        st.Raw_SU_File = sv.raw;
        st.P_SU_File = sv.p;
        st.S_SU_File = sv.s;
        st.S1_SU_File = sv.s1;
        st.S2_SU_File = sv.s2;
        st.Time_Line_Spacing = 25;
        st.First_Sample_Shown = 1;
        st.Last_Sample_Shown = 201;
        rs = std::make_unique<tlx::RecordScreens>(st, c, prompts);
        rs->onPicked = [this] { ++picked; };
        rs->Text9->setText(sv.p);
    }

    QAction* timeLineItem() const { return c.menuBar->findChild<QAction*>(QStringLiteral("time_line")); }
};

inline int countColour(const QImage& img, QRect r, QRgb c)
{
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

inline QRgb rgb(const QColor& c) { return c.rgb(); }

inline void click(QWidget* w, Qt::MouseButton b, QPoint at) { QTest::mouseClick(w, b, Qt::NoModifier, at); }

} // namespace screens_rig
