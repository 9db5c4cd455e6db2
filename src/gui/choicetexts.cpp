#include "choicetexts.h"

#include <QComboBox>
#include <QCoreApplication>

namespace k64 {

namespace {

// The labels of prefs/settings.cpp that carry words, listed here so that
// lupdate finds them; test_translation checks that every one of them is
// translated, so a new label cannot slip through in English.
[[maybe_unused]] const char *const kChoiceWords[] = {
    QT_TRANSLATE_NOOP("k64::Choices", "Source TC"),
    QT_TRANSLATE_NOOP("k64::Choices", "Creation time"),
    QT_TRANSLATE_NOOP("k64::Choices", "Modification time (minus duration)"),
    QT_TRANSLATE_NOOP("k64::Choices", "LTC on audio"),
    QT_TRANSLATE_NOOP("k64::Choices", "As chosen"),
    QT_TRANSLATE_NOOP("k64::Choices", "Fixed to:"),
    QT_TRANSLATE_NOOP("k64::Choices", "Increase by:"),
    QT_TRANSLATE_NOOP("k64::Choices", "Decrease by:"),
    QT_TRANSLATE_NOOP("k64::Choices", "Rec Run style, first TC:"),
    QT_TRANSLATE_NOOP("k64::Choices", "Flag as selected"),
    QT_TRANSLATE_NOOP("k64::Choices", "Remove deselected"),
    QT_TRANSLATE_NOOP("k64::Choices", "Case Insensitive"),
    QT_TRANSLATE_NOOP("k64::Choices", "UPPERCASE"),
    QT_TRANSLATE_NOOP("k64::Choices", "lowercase"),
    QT_TRANSLATE_NOOP("k64::Choices", "Same"),
    QT_TRANSLATE_NOOP("k64::Choices", "Custom"),
    QT_TRANSLATE_NOOP("k64::Choices", "No Change"),
    // The parts of a new clip name and their separators (the rename dialog).
    QT_TRANSLATE_NOOP("k64::Choices", "Original name"),
    QT_TRANSLATE_NOOP("k64::Choices", "Creation date"),
    QT_TRANSLATE_NOOP("k64::Choices", "Reelname"),
    QT_TRANSLATE_NOOP("k64::Choices", "Timecode"),
    QT_TRANSLATE_NOOP("k64::Choices", "None"),
    // Colour codes keep the names of their standards; only plain words change.
    QT_TRANSLATE_NOOP("k64::Choices", "0 Reserved"),
    QT_TRANSLATE_NOOP("k64::Choices", "2 Unspecified"),
    QT_TRANSLATE_NOOP("k64::Choices", "3 Reserved"),
    QT_TRANSLATE_NOOP("k64::Choices", "4 Gamma 2.2 curve"),
    QT_TRANSLATE_NOOP("k64::Choices", "5 Gamma 2.8 curve"),
    QT_TRANSLATE_NOOP("k64::Choices", "8 Linear"),
    QT_TRANSLATE_NOOP("k64::Choices", "9 Log"),
    QT_TRANSLATE_NOOP("k64::Choices", "10 Log Sqrt"),
    QT_TRANSLATE_NOOP("k64::Choices", "12 ITU-R BT.1361 Extended Colour Gamut"),
    QT_TRANSLATE_NOOP("k64::Choices", "9 BT2020 Non-constant Luminance"),
    QT_TRANSLATE_NOOP("k64::Choices", "10 BT2020 Constant Luminance"),
};

} // namespace

QString choiceText(const QString &label)
{
    const QByteArray source = label.toUtf8();
    return QCoreApplication::translate("k64::Choices", source.constData());
}

void addChoices(QComboBox *box, const QStringList &labels)
{
    for (const QString &label : labels)
        box->addItem(choiceText(label), label);
}

QString choiceLabel(const QComboBox *box, int index)
{
    const QVariant data = box->itemData(index);
    return data.isValid() ? data.toString() : box->itemText(index);
}

} // namespace k64
