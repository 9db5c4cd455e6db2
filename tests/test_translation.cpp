// The window in the user's language: under LANG=de_DE.UTF-8 the translation
// built from translations/kestrana64_de.ts is found beside the program and
// the window speaks German; a language without a translation leaves English.
#include "mywindow.h"
#include "testsupport.h"
#include "translations.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>
#include <memory>

using namespace k64;

class TestTranslation : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        test::isolateSettings(*m_dir);
    }

    void germanUnderAGermanSystem()
    {
        // main() below starts the application as a German desktop would.
        QCOMPARE(QLocale::system().language(), QLocale::German);
        QVERIFY2(installTranslation(*qApp), qPrintable(translationFolders().join(", ")));
        Mywindow w;
        const struct { QString shown, german; } texts[] = {
            {w.form().menuFile->title(), "&Datei"},
            {w.form().menuSetup->title(), "&Einstellungen"},
            {w.form().menuHelp->title(), "&Hilfe"},
            {w.form().pushButton_render->text(), "&Ausführen"},
            {w.form().pushButton_revert->text(), "&Zurücksetzen"},
            {w.form().pushButton_picksource->text(), "&Quellordner wählen"},
            {w.form().checkBox_customreelname->text(), "Eigener &Reelname"},
            {w.form().groupBox_4->title(), "Ändern!"},
            {w.form().action_quit->text(), "&Beenden"},
            {w.windowTitle(), "Kestrana64, Version: 3.4.5"},
            {w.form().pushButton_render->toolTip(),
             "Die in der Tabelle gezeigten Änderungen in die Clips schreiben (Strg+Eingabe)"},
        };
        for (const auto &t : texts)
            QCOMPARE(t.shown, t.german);
        // The mnemonics of the menu bar and the form stay distinct in German.
        QSet<QChar> keys;
        for (QWidget *c : w.findChildren<QWidget *>()) {
            QString text;
            if (auto *b = qobject_cast<QAbstractButton *>(c); b && b->isVisibleTo(&w))
                text = b->text();
            const int amp = text.indexOf('&');
            if (amp < 0 || amp + 1 >= text.size())
                continue;
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(text));
            keys.insert(key);
        }
        for (QMenu *m : {w.form().menuFile, w.form().menuSetup, w.form().menuHelp}) {
            const QChar key = m->title().at(m->title().indexOf('&') + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(m->title()));
            keys.insert(key);
        }
    }

    void noTranslationLeavesEnglish()
    {
        for (const QTranslator *t : qApp->findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(const_cast<QTranslator *>(t));
        QVERIFY(!installTranslation(*qApp, QLocale(QLocale::Icelandic)));
        QVERIFY(!installTranslation(*qApp, QLocale(QLocale::English)));
        QVERIFY(!installTranslation(*qApp, QLocale(QLocale::German), {m_dir->path()}));
        Mywindow w;
        QCOMPARE(w.form().menuFile->title(), QStringLiteral("&File"));
        QCOMPARE(w.form().pushButton_render->text(), QStringLiteral("&Do It"));
    }
};

int main(int argc, char *argv[])
{
    // The language a German desktop session hands to the program.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestTranslation t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_translation.moc"
