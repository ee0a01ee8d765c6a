#pragma once
// Small pieces of pressel3's windows: twips, named controls and the check
// box with the three values 0 (clear), 1 (ticked) and 2 (greyed).

#include <QCheckBox>
#include <QString>
#include <QWidget>

#include <cmath>

namespace p3 {

// Layout sizes are twips: 15 per pixel at 96 dpi.
inline int px(double twips)
{
    return int(std::lround(twips / 15.0));
}

template <class T>
T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A check box holding 0, 1 or 2. 2 shows greyed; a click gives 0 or 1.
class TriCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TriCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
    int value() const;
    // Refuses (false, value kept) anything but 0, 1 and 2.
    bool setValue(int v);

protected:
    void nextCheckState() override;
};

} // namespace p3
