#include "voltrin/window/Dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace voltrin {

TInfoBox::TInfoBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TInfoBox"));
    setWindowTitle(QStringLiteral("Informations"));
    setModal(true);
    Info = new QPlainTextEdit(this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setReadOnly(true);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Info->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(17);
    Info->setFont(f);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Info);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(OKBtn);
    h->addStretch();
    v->addLayout(h);
    resize(560, 420);
}

void TInfoBox::setLines(const QStringList& lines)
{
    Info->setPlainText(lines.join(QLatin1Char('\n')));
}

TZOption::TZOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZOption"));
    setWindowTitle(QStringLiteral("Options - Zoom"));
    setModal(true);
    TailleBox = new QGroupBox(QStringLiteral("Window Size"), this);
    TailleBox->setObjectName(QStringLiteral("TailleBox"));
    Big = new QRadioButton(QStringLiteral("Big"), TailleBox);
    Small = new QRadioButton(QStringLiteral("Small"), TailleBox);
    Small->setChecked(true);
    auto* tv = new QVBoxLayout(TailleBox);
    tv->addWidget(Big);
    tv->addWidget(Small);

    auto* sizeBox = new QGroupBox(QStringLiteral("Zoom Size"), this);
    Grosschx = new QSpinBox(sizeBox);
    Grosschx->setObjectName(QStringLiteral("Grosschx"));
    Grosschx->setRange(2, 10);
    Grosschx->setValue(2);
    Grosschx->findChild<QLineEdit*>()->setReadOnly(true);   // arrows only
    auto* sh = new QHBoxLayout(sizeBox);
    sh->addWidget(Grosschx);
    sh->addWidget(new QLabel(QStringLiteral("X"), sizeBox));
    sh->addStretch();

    ZAxe = new QCheckBox(QStringLiteral("Vertical Axe"), this);
    ZAxe->setObjectName(QStringLiteral("ZAxe"));
    ZAxe->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(TailleBox);
    top->addWidget(sizeBox);
    v->addLayout(top);
    v->addWidget(ZAxe);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    v->addLayout(buttons);
}

int TZOption::TailleBoxIndex() const
{
    return Big->isChecked() ? 0 : 1;
}

void TZOption::setTailleBoxIndex(int index)
{
    (index == 0 ? Big : Small)->setChecked(true);
}

TZOption::Values TZOption::values() const
{
    return {TailleBoxIndex(), Grosschx->value(), ZAxe->isChecked()};
}

void TZOption::setValues(const Values& v)
{
    setTailleBoxIndex(v.taille);
    Grosschx->setValue(v.zoom);
    ZAxe->setChecked(v.axe);
}

} // namespace voltrin
