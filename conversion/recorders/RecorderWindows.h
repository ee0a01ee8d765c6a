#pragma once
// The seismograph converter windows of the conversion utility (form names as
// object names, shown by the main window's dispatcher through the registry;
// HandyViewer is built but shown by nothing). Each event procedure is a short
// call into RecordPick, RecordConversion and the decoders.

#include "conversion/recorders/RecorderWindow.h"

class QComboBox;
class QTableWidget;

namespace conv {

class Registry;

// Registers abem, Ambrogeo, Bison, Quellmar, pasi, SEGB, DOLANG, es1225, oyo
// and sisforme, and the windows of RadarWindows.h (XASCII2SU, ASCII2SU, DT1,
// Radar_F, DZT2, DZT) (conversion/CMakeLists.txt: conversion_part()).
void registerRecorders(Registry& registry);

// ABEM Mark 3 ("ABEM mark 3 to SU "); unloads after a successful conversion.
class Abem final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Abem(Hub& hub);
    void Select_i();          // Command4
    void Command3_Click();    // output file
    void Command1_Click();    // conversion
    void Command2_Click();    // information box

private:
    QListWidget* List1;
    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6;
    QProgressBar* ProgressBar1;
};

// Ambrogeo ("Ambrogeo files").
class Ambrogeo final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Ambrogeo(Hub& hub);
    void Command5_Click();    // the pick
    void Command4_Click();    // output file
    void Command1_Click();
    void Command2_Click();

private:
    QListWidget* List1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text6;
    QProgressBar* ProgressBar1;
};

// Bison 5000 ("Bison 5000").
class Bison final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Bison(Hub& hub);
    void Select_i();          // Command5
    void Header_Size();
    void Outputfile();        // Command4, Text2 double click
    void Command1_Click();
    void Command2_Click();

private:
    QListWidget* List1;
    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6, *Text7;
    QLabel* Label8;
    QProgressBar* ProgressBar1;
};

// Bison-2 front end ("Bison2 conversion using Quellmar"): one record through
// quellmar and convert.sh.
class Quellmar final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Quellmar(Hub& hub);
    void Choix_IP();          // Command1, Text1 double click
    void Choix_OP();          // Command2, Text2 double click
    void Command3_Click();    // conversion
    void Command5_Click();    // information box

private:
    QLineEdit *Text1, *Text2;
    QCheckBox* Check1;
};

// PASI LCM-12 ("LCM-112"); no record cap.
class Pasi final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Pasi(Hub& hub);
    void Command5_Click();    // the pick
    void Command4_Click();    // output file
    void Command1_Click();
    void Command2_Click();

private:
    QListWidget* List1;
    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6;
    QLabel* Label8;
};

// SEG-B ("SEG_B to SU") and McSEIS-3 ("Mc Seis 3 HandyViewer"): the pick only.
class Segb final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Segb(Hub& hub);
    void Command5_Click();    // the pick
    void Command1_Click();    // "Available on request"

private:
    QListWidget* List1;
    QLineEdit *Text2, *Text6;
};

class HandyViewer final : public RecorderWindow {
    Q_OBJECT
public:
    explicit HandyViewer(Hub& hub);
    void Command5_Click();    // the pick, reads the sample interval

private:
    QListWidget* List1;
    QLineEdit *Text2, *Text5, *Text6;
};

// Dolang ("Dolang to SU ver. 1.2"): one text file per channel, an .ADT info file.
class Dolang final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Dolang(Hub& hub);
    bool Select_i();          // Command6 (then Read_info_file); false on Cancel
    void Read_info_file();    // Command3, Text8 double click
    void Lecture_adt();
    void Choix_SU();          // Command5, Text5 double click
    void Command1_Click();    // conversion
    void Command4_Click();    // help
    // The SEG-Y maker that no control calls: header2.tmp (3600 zero bytes)
    // and sgy.sh (cat of both into the .sgy) in Work_Folder, run awaited.
    void Make_SEGY();

private:
    QListWidget* List1;
    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8;
    QLabel* Label8;
    QProgressBar* ProgressBar1;
    void closeEvent(QCloseEvent* event) override;
    QList<QWidget*> commands_;
    bool converting_ = false;
};

// ES-1225 / SEG-1 (" SEG-1 / ES-1225 to SU (min=2 records)"); unloads after success.
class Es1225 final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Es1225(Hub& hub);
    void Select_i();          // Command3
    void Command4_Click();    // output file
    void Command1_Click();
    void Command2_Click();

protected:
    // "Wrong file length" for a short record; every other failure with
    // " Check if all files are in the folder !".
    void showFailure(const ConversionOutcome& out, const QString& suffix = QString()) override;

private:
    QListWidget* List1;
    QCheckBox *Check1, *Check2, *Check3;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
    QComboBox* Combo1;
    QProgressBar* ProgressBar1;
};

// OYO McSEIS-170 ("OYO McSEIS 170 to SU conversion").
class Oyo final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Oyo(Hub& hub);
    void Select_i();          // Command3
    void Command4_Click();    // output file
    void Command1_Click();
    void Command2_Click();

private:
    QListWidget* List1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6;
    QRadioButton *linteger, *sinteger, *floatOption;
    QProgressBar* ProgressBar1;
};

// Raw trace-sequential binary ("Harrowmere Seismic file converter").
class Sisforme final : public RecorderWindow {
    Q_OBJECT
public:
    explicit Sisforme(Hub& hub);
    void Select_i();          // Command5 (and the invisible Command3)
    void Affiche_file(const QStringList& paths);
    void Outputfile();        // Command4, Text2 double click
    void Calcul_gd_file();    // Command6
    void Command1_Click();
    void Command2_Click();
    // The selection: full paths in the grid's order.
    const QStringList& selection() const { return selection_; }

private:
    int sampleBytes() const;
    QTableWidget* Grid1;
    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
    QLabel* Label8;
    QRadioButton *Option1, *Option2, *Option3;
    QProgressBar* ProgressBar1;
    QStringList selection_;
};

} // namespace conv
