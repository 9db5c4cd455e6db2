/*
 * Runs the New Timecode dialog. Every edit of the field goes through filtertext, which asks
 * filterEntry for the text to show, the timecode label and whether the value is valid, then
 * updates the previews and enables OK only for a valid value. For the Timecode target, each valid
 * value is stored and the main window refreshed at once. changeformat rewrites the current value
 * in the newly chosen format, and accept copies the previews into the optionals the caller reads
 * after exec.
 */
#include "tc_input.h"

#include "clips/cliprecord.h"
#include "mywindow.h"
#include "prefs/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace k64 {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, QRect where, bool centred = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(where);
    if (centred)
        l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

Tc_input::Tc_input(Mywindow *parent, const QString &functionText, const QString &defaultText, Target target)
    : QDialog(parent), _main(parent), function(functionText), m_target(target)
{
    setupUi();
    label_function->setText(function);
    // Connected before the default is set, so a default that differs from the form's text is
    // filtered on the way in.
    connect(lineEdit_tc, &QLineEdit::textChanged, this, &Tc_input::filtertext);
    lineEdit_tc->setText(defaultText);
    // A default equal to the form's own text raises no change; the preview
    // must show it all the same.
    filtertext(lineEdit_tc->text());
    setWindowTitle(tr("New Timecode"));
    lineEdit_tc->setFocus();
    connect(comboBox_whatformat, &QComboBox::textActivated, this, &Tc_input::changeformat);
}

void Tc_input::setupUi()
{
    setObjectName(QStringLiteral("Dialog"));
    setFixedSize(319, 227);
    label_function = label(this, "label_function", tr("This frame should be:"), {10, 10, 171, 16});

    lineEdit_tc = new QLineEdit(this);
    lineEdit_tc->setObjectName(QStringLiteral("lineEdit_tc"));
    lineEdit_tc->setGeometry(10, 40, 161, 31);
    QFont f = lineEdit_tc->font();
    f.setPointSize(20);
    f.setBold(false);
    lineEdit_tc->setFont(f);
    lineEdit_tc->setMaxLength(12);
    lineEdit_tc->setAlignment(Qt::AlignCenter);
    lineEdit_tc->setText(QStringLiteral("00:00:00:00"));

    comboBox_whatformat = new QComboBox(this);
    comboBox_whatformat->setObjectName(QStringLiteral("comboBox_whatformat"));
    comboBox_whatformat->setGeometry(180, 42, 111, 26);
    // The order is what format() reads: index 1 is Seconds, 2 Samples, anything else Timecode.
    comboBox_whatformat->addItems({tr("Timecode"), tr("Seconds"), tr("Samples")});

    label_previewtc = label(this, "label_previewtc", QStringLiteral("0"), {30, 80, 121, 16}, true);
    label_previewsecs = label(this, "label_previewsecs", QStringLiteral("0"), {30, 100, 121, 16}, true);
    label_previewsamples = label(this, "label_previewsamples", QStringLiteral("0"), {30, 120, 121, 16}, true);
    label(this, "label_label", tr("TC"), {170, 80, 61, 16});
    label(this, "label_label_2", tr("Seconds"), {170, 100, 61, 16});
    label(this, "label_label_3", tr("Samples"), {170, 120, 61, 16});
    label(this, "label_label_4", tr("preview is based on first clip frame/samplerate"), {20, 150, 301, 16});

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(120, 180, 171, 32);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &Tc_input::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &Tc_input::reject);
}

EntryFormat Tc_input::format() const
{
    // An empty combo box (index -1) also falls to Timecode.
    switch (comboBox_whatformat->currentIndex()) {
    case 1:
        return EntryFormat::Seconds;
    case 2:
        return EntryFormat::Samples;
    default:
        return EntryFormat::Timecode;
    }
}

EntryRates Tc_input::rates() const { return entryRatesOf(*_main); }

EntryRates entryRatesOf(Mywindow &window)
{
    const Prefs &prefs = window.prefs();
    const auto &todolist = window.batch().todolist;
    // With no clips loaded, only the colour system setting gives the rates.
    if (todolist.empty())
        return entryRates(prefs.str(QStringLiteral("colorsystem")));
    const ClipRecord &first = *todolist.front();
    // A sample rate is passed only for a wave clip with wav info; otherwise 0.
    const int samrate = first.isWave() && first.info.wav ? first.info.wav->samrate : 0;
    return entryRates(prefs.str(QStringLiteral("colorsystem")), first.info.rate.value_or(QString()), samrate);
}

void Tc_input::filtertext(const QString &text)
{
    // The setText below raises textChanged and calls this again; the flag makes that inner call
    // return at once, so each edit is filtered once.
    if (m_filtering)
        return;
    m_filtering = true;
    Prefs &prefs = _main->prefs();
    const EntryValue v = filterEntry(text, format(), rates(), prefs.str(QStringLiteral("colorsystem")));
    // Set only when the filter changed the text, which avoids a needless re-entry.
    if (lineEdit_tc->text() != v.shown)
        lineEdit_tc->setText(v.shown);
    label_previewtc->setText(v.label);
    // Nothing is shown or stored for a value that is no timecode: the
    // preferences keep their last good values and OK waits for one.
    label_previewsecs->setText(v.valid ? v.secsText() : QString());
    label_previewsamples->setText(v.valid ? QString::number(v.samples) : QString());
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(v.valid);
    // A JamTime dialog never writes these preferences; its value leaves only through gettc after
    // OK.
    if (v.valid && m_target == Target::Timecode) {
        prefs.setStr(QStringLiteral("timecode"), v.label);
        prefs.set(QStringLiteral("secs"), v.secs);
        prefs.set(QStringLiteral("samples"), v.samples);
        // setiface runs before displayClips, after all three values are stored.
        _main->setiface();
        _main->displayClips();
    }
    m_filtering = false;
}

void Tc_input::changeformat(const QString &)
{
    // The value typed so far is kept, written in the new format (the previews
    // hold it in all three); only a field without a valid value starts empty.
    const bool valid = !lineEdit_tc->text().isEmpty() && !label_previewsecs->text().isEmpty();
    QString converted;
    if (valid) {
        // format() already reads the newly chosen item: a valid timecode switched to Seconds takes
        // the seconds preview as the new text.
        switch (format()) {
        case EntryFormat::Timecode: converted = label_previewtc->text(); break;
        case EntryFormat::Seconds: converted = label_previewsecs->text(); break;
        case EntryFormat::Samples: converted = label_previewsamples->text(); break;
        }
    }
    lineEdit_tc->clear();
    // Clearing an empty field raises no change; the previews still follow the format.
    filtertext(converted);
}

void Tc_input::accept()
{
    // Enter or a direct call with no valid value leaves the dialog open and the optionals empty.
    if (!buttonBox->button(QDialogButtonBox::Ok)->isEnabled())
        return;
    m_newtc = label_previewtc->text();
    // Read back from the preview texts, so the results are what the user saw.
    m_newSecs = label_previewsecs->text().toDouble();
    m_newSamples = label_previewsamples->text().toLongLong();
    QDialog::accept();
}

} // namespace k64
