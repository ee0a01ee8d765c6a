#pragma once
// Small shared procedures of pressel3: folders of paths, the box outline of
// the velocity panel, the display-type table, language captions, paper-size
// text and the number rules of the Parameters boxes.

#include <QString>
#include <QStringList>

namespace p3 {

class PageDocument;

// The folder of a path: up to and including its last '/' or '\'; the first
// two characters when it holds neither (an empty path gives an empty folder).
QString Folder_Of_Path(const QString& path);

// The file-name part of a path: after its last '/' or '\' (all of it when none).
QString fileNamePart(const QString& path);

// A box outline on the page: the polygon x y, x+w y, x+w y+h, x y+h (current
// pen and brush), then a rule from (x, y + 200) to (x + w, y + 200).
void Draw_Box(PageDocument& page, qint32 x, qint32 y, qint32 width, qint32 height);

// The display types in list order: entry texts and keywords.
const QStringList& displayTypeEntries();   // "Wiggle  + Area" ...
const QStringList& displayTypeKeywords();  // "normal", "wiggle", "area", "color", "grey", "wa"
// The list index of a keyword (exact spelling), -1 for none.
int displayTypeIndex(const QString& keyword);

// The language label's caption: "F" "Français", "I" "Italian", "S" "Espanol",
// "G" "Deutsch", anything else "English" (compared exactly, upper case).
QString languageCaption(const QString& language);

// " 210 x  297": paper width and height in whole millimetres, each with a
// blank in front.
QString paperSizeText(double widthTwips, double heightTwips);

// The number of a box rounded to a whole number (halves to even), as text.
QString roundedNumberText(const QString& text);

// The leading number of a text (0 when none) rounded half to even.
double roundedNumber(const QString& text);

} // namespace p3
