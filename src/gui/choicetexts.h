#pragma once
// The choices of the window's combo boxes in the user's language. The
// preferences keep the English label (the core and stored files read it), so
// each item shows the translation and carries the label as its data.
#include <QString>
#include <QStringList>

class QComboBox;

namespace k64 {

// `label` in the loaded translation, or as it is.
QString choiceText(const QString &label);
// Adds one item per label: the translated text, the label as item data.
void addChoices(QComboBox *box, const QStringList &labels);
// The stored label of item `index`.
QString choiceLabel(const QComboBox *box, int index);

} // namespace k64
