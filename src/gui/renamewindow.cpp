/*
 * Builds the Rename Options form in code. bind() then loads each widget from the preference whose
 * key follows the underscore in its object name, and connects it to write that preference back.
 * Every write goes through setpref or togglepref, which store it and have the main window redraw
 * its clips. connectNameOptions makes each click on Name options open a new, modeless dialog.
 */
#include "renamewindow.h"

#include "choicetexts.h"
#include "mywindow.h"
#include "prefs/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace k64 {

namespace {

const QStringList &elementChoices()
{
    // Built on first use and shared by the four name-part combo boxes.
    static const QStringList items = namePartLabels();
    return items;
}

const QStringList &separatorChoices()
{
    static const QStringList items{QStringLiteral("_"), QStringLiteral("-"), QStringLiteral("None")};
    return items;
}

template <typename W>
W *place(QWidget *parent, const QString &name, QRect where)
{
    W *w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(where);
    return w;
}

// "lineEdit_renamesep1" gives "renamesep1"; names without exactly one underscore give nothing.
QString keyOf(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('_'));
    return parts.size() == 2 ? parts[1] : QString();
}

} // namespace

Renamewindow::Renamewindow(Mywindow *parent) : QDialog(parent), _main(parent)
{
    setupUi();
    setWindowTitle(tr("Rename Options"));
    bind();
}

void Renamewindow::setupUi()
{
    setObjectName(QStringLiteral("Dialog"));
    // Fixed size to match the absolute widget places below.
    setFixedSize(200, 443);
    place<QLabel>(this, QStringLiteral("label"), {30, 10, 60, 16})->setText(tr("Prefix:"));
    lineEdit_renameprefix = place<QLineEdit>(this, QStringLiteral("lineEdit_renameprefix"), {20, 30, 161, 21});
    // Four rows 60 pixels apart, named from 1: row k's combo box sits at y 60 + 60k and its
    // separator field 30 below, so the last pair is at 240 and 270.
    for (int k = 0; k < 4; ++k) {
        comboBox_renameoption[k] =
            place<QComboBox>(this, QStringLiteral("comboBox_renameoption%1").arg(k + 1), {20, 60 + 60 * k, 161, 26});
        addChoices(comboBox_renameoption[k], elementChoices());
        lineEdit_renamesep[k] = place<QLineEdit>(this, QStringLiteral("lineEdit_renamesep%1").arg(k + 1), {20, 90 + 60 * k, 161, 21});
    }
    place<QLabel>(this, QStringLiteral("label_2"), {20, 310, 101, 16})->setText(tr("Date separator:"));
    comboBox_dateseperator = place<QComboBox>(this, QStringLiteral("comboBox_dateseperator"), {120, 307, 61, 26});
    addChoices(comboBox_dateseperator, separatorChoices());
    place<QLabel>(this, QStringLiteral("label_3"), {20, 340, 101, 16})->setText(tr("TC separator:"));
    comboBox_tcseperator = place<QComboBox>(this, QStringLiteral("comboBox_tcseperator"), {120, 337, 61, 26});
    addChoices(comboBox_tcseperator, separatorChoices());
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(20, 390, 161, 32);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &Renamewindow::accept);
}

void Renamewindow::bind()
{
    Prefs &prefs = _main->prefs();
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        const QString key = keyOf(box->objectName());
        // A box is bound only when its key holds a boolean preference; any other box stays
        // unchecked and unconnected.
        if (key.isEmpty() || !prefs.contains(key) || !prefs.value(key).is_boolean())
            continue;
        box->setChecked(prefs.flag(key));
        connect(box, &QCheckBox::clicked, this, [this, key] { togglepref(key); });
    }
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        const QString key = keyOf(edit->objectName());
        if (key.isEmpty() || !prefs.contains(key) || !prefs.value(key).is_string())
            continue;
        // Filled before connecting, so loading the text does not write it straight back.
        edit->setText(prefs.str(key));
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString &text) { setpref(key, text); });
    }
    for (QComboBox *box : findChildren<QComboBox *>()) {
        const QString key = keyOf(box->objectName());
        if (key.isEmpty() || !prefs.contains(key))
            continue;
        // The items show the user's language and store the English label.
        const int idx = prefs.value(key).is_string()
                            ? box->findData(prefs.str(key), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive)
                            : -1;
        // A value not found among the items, or one that is not a string, shows the first item
        // without storing it.
        box->setCurrentIndex(idx >= 0 ? idx : 0);
        connect(box, &QComboBox::textActivated, this, [this, key, box](const QString &text) {
            // Maps the shown text back to its index; a text matching no item stores nothing.
            const int chosen = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (chosen >= 0)
                setpref(key, choiceLabel(box, chosen));
        });
    }
}

void Renamewindow::setpref(const QString &key, const QString &text)
{
    _main->prefs().setStr(key, text);
    // The redraw on each change lets the table show names built with the new pattern.
    _main->displayClips();
}

void Renamewindow::togglepref(const QString &key)
{
    Prefs &prefs = _main->prefs();
    prefs.setFlag(key, !prefs.flag(key));
    _main->displayClips();
}

// Only closes: every change has already been stored.
void Renamewindow::accept() { QDialog::accept(); }

// OK, Escape and the close button all end here, and only close.
void Renamewindow::done(int result)
{
    QDialog::done(result);
}

void connectNameOptions(Mywindow &window)
{
    QObject::connect(window.form().pushButton_nameoptions, &QPushButton::clicked, &window, [&window] {
        auto *dialog = new Renamewindow(&window);
        // Each dialog frees itself when closed; clicking again while one is open opens another.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

} // namespace k64
