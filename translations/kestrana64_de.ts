<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="145"/>
        <source>Input Options:</source>
        <translation>Eingabe:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="149"/>
        <source>&amp;Pick source folder</source>
        <translation>&amp;Quellordner wählen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="150"/>
        <source>Include su&amp;bfolders</source>
        <translation>&amp;Unterordner einbeziehen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="151"/>
        <source>Assume TC to be from:</source>
        <translation>Timecode stammt aus:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="153"/>
        <source>TOD offset:</source>
        <translation>Tageszeit-Versatz:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="155"/>
        <source>TOD is ND, jam time:</source>
        <translation>Tageszeit ist ND, Jam-Zeit:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="179"/>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="183"/>
        <source>&amp;Load attributes</source>
        <translation>Attribute &amp;laden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="184"/>
        <source>S&amp;ave attributes</source>
        <translation>Attribute &amp;sichern</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="190"/>
        <source>En- / disable QT or MP4 TRACKS: (NOT channels!)</source>
        <translation>QT-/MP4-SPUREN an/aus (NICHT Kanäle!)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="198"/>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="198"/>
        <source>A %1</source>
        <translation>A %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="208"/>
        <location filename="../src/gui/mainwin.cpp" line="483"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="212"/>
        <source>Info:</source>
        <translation>Info:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="221"/>
        <source>Speed change:</source>
        <translation>Geschwindigkeit:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="225"/>
        <source>FPS:</source>
        <translation>B/s:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="235"/>
        <source>Display Aspect:</source>
        <translation>Seitenverhältnis:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="246"/>
        <source>Color Sync options:</source>
        <translation>Farbangaben:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="249"/>
        <source>Primaries:</source>
        <translation>Primärfarben:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="251"/>
        <source>Transfer:</source>
        <translation>Übertragung:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="253"/>
        <source>Matrix:</source>
        <translation>Matrix:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="272"/>
        <source>Timecode options:</source>
        <translation>Timecode:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="275"/>
        <source>Use arrow keys, left right / up down, or doubleclick TC</source>
        <translation>Pfeiltasten oder Doppelklick auf den TC</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="279"/>
        <source>new ho&amp;ur per Source</source>
        <translation>neue Stu&amp;nde je Quelle</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="280"/>
        <source>samples:</source>
        <translation>Samples:</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="282"/>
        <source>MXF &amp;essence timecodes follow</source>
        <translation>MXF-Essenz-&amp;Timecodes folgen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="294"/>
        <source>Reelname (QT / Mp4 only) options</source>
        <translation>Reelname (nur QT / MP4)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="297"/>
        <source>&amp;Custom Reelname</source>
        <translation>Eigener &amp;Reelname</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="299"/>
        <source>e.g. A001</source>
        <translation>z. B. A001</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="300"/>
        <source>Source folder depth: (&apos;card&apos;, for Reelname)</source>
        <translation>Kartentiefe (für Reelname):</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="306"/>
        <source>+ clipname</source>
        <translation>+ Clipname</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="307"/>
        <source>+ foldername</source>
        <translation>+ Ordnername</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="344"/>
        <source>Change!</source>
        <translation>Ändern!</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="349"/>
        <source>Cop&amp;y first</source>
        <translation>Zuerst &amp;kopieren</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="350"/>
        <source>Re&amp;tain Subfolders</source>
        <translation>Unterordner &amp;behalten</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="351"/>
        <source>Re&amp;name clips</source>
        <translation>Clips u&amp;mbenennen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="352"/>
        <source>Name &amp;options</source>
        <translation>Namens&amp;optionen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="353"/>
        <source>Reload &amp;when done</source>
        <translation>Neu einlesen, &amp;wenn fertig</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="354"/>
        <location filename="../src/gui/mainwin.cpp" line="397"/>
        <source>&amp;Revert</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="355"/>
        <location filename="../src/gui/mainwin.cpp" line="395"/>
        <source>&amp;Do It</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="380"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="382"/>
        <source>&amp;Setup</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="384"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="391"/>
        <source>&amp;Pick source folder…</source>
        <translation>&amp;Quellordner wählen…</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="393"/>
        <source>&amp;Verify copies (ASC MHL)…</source>
        <translation>Kopien &amp;prüfen (ASC MHL)…</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="400"/>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="407"/>
        <source>29.97 drop</source>
        <translation>29,97 Drop</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="408"/>
        <source>29.97 non-drop</source>
        <translation>29,97 Non-Drop</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="413"/>
        <source>59.94 drop</source>
        <translation>59,94 Drop</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="414"/>
        <source>59.94 non-drop</source>
        <translation>59,94 Non-Drop</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="416"/>
        <source>Same as source</source>
        <translation>Wie die Quelle</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="417"/>
        <source>Force Drop</source>
        <translation>Drop erzwingen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="418"/>
        <source>Force Non Drop</source>
        <translation>Non-Drop erzwingen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="420"/>
        <source>Pick &amp;FFmpeg…</source>
        <translation>&amp;FFmpeg wählen…</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="422"/>
        <source>Pick &amp;Watchfolder…</source>
        <translation>&amp;Überwachungsordner wählen…</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="424"/>
        <source>Pick Watch &amp;outputfolder…</source>
        <translation>Überwachungs-&amp;Ausgabeordner wählen…</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="425"/>
        <source>Wa&amp;tch!</source>
        <translation>Über&amp;wachen!</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="427"/>
        <source>Open the &amp;manual</source>
        <translation>&amp;Handbuch öffnen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="429"/>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="443"/>
        <source>Pick source folder</source>
        <translation>Quellordner wählen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="443"/>
        <source>Choose a folder of clips to load (Ctrl+O)</source>
        <translation>Einen Ordner mit Clips laden (Strg+O)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="444"/>
        <source>Include subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="444"/>
        <source>Also load the clips in the folders below the one picked</source>
        <translation>Auch die Clips in den Ordnern darunter laden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="445"/>
        <source>Timecode source</source>
        <translation>Timecode-Quelle</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="445"/>
        <source>Where the start timecode of each clip is taken from</source>
        <translation>Woher der Start-Timecode jedes Clips genommen wird</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="446"/>
        <source>Time of day offset</source>
        <translation>Tageszeit-Versatz</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="446"/>
        <source>Hours added to a time of day read from the file dates</source>
        <translation>Stunden, die zur Tageszeit aus den Dateidaten addiert werden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="447"/>
        <source>Time of day is non-drop</source>
        <translation>Tageszeit ist Non-Drop</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="448"/>
        <source>Count time of day as non-drop timecode from the jam time</source>
        <translation>Tageszeit ab der Jam-Zeit als Non-Drop-Timecode zählen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="449"/>
        <source>Jam time</source>
        <translation>Jam-Zeit</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="449"/>
        <source>The time of day at which the camera&apos;s timecode was jammed</source>
        <translation>Die Tageszeit, zu der der Timecode der Kamera gejammt wurde</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="450"/>
        <source>Load attributes</source>
        <translation>Attribute laden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="450"/>
        <source>Load the attributes saved beside the clips</source>
        <translation>Die neben den Clips gesicherten Attribute laden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="451"/>
        <source>Save attributes</source>
        <translation>Attribute sichern</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="451"/>
        <source>Save the clips&apos; attributes beside them</source>
        <translation>Die Attribute der Clips neben ihnen sichern</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="452"/>
        <source>Track flags</source>
        <translation>Spurmarkierung</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="452"/>
        <source>How the ticked tracks are marked in QuickTime and MP4 files</source>
        <translation>Wie die angehakten Spuren in QuickTime- und MP4-Dateien markiert werden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="453"/>
        <source>New speed</source>
        <translation>Neue Geschwindigkeit</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="453"/>
        <source>Retime movies to this frame rate; Same keeps it</source>
        <translation>Filme auf diese Bildrate setzen; „Same“ behält sie</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="454"/>
        <source>Custom speed</source>
        <translation>Eigene Geschwindigkeit</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="454"/>
        <source>The frame rate used when the speed is Custom</source>
        <translation>Die Bildrate für „Custom“</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="455"/>
        <source>Display aspect</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="455"/>
        <source>The display aspect written to the movies</source>
        <translation>Das in die Filme geschriebene Seitenverhältnis</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="456"/>
        <source>Custom aspect</source>
        <translation>Eigenes Seitenverhältnis</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="456"/>
        <source>Width and height, e.g. 240:100</source>
        <translation>Breite und Höhe, z. B. 240:100</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="457"/>
        <source>Colour primaries</source>
        <translation>Primärfarben</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="457"/>
        <source>Colour primaries written to the movies</source>
        <translation>Die in die Filme geschriebenen Primärfarben</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="458"/>
        <source>Transfer function</source>
        <translation>Übertragungsfunktion</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="458"/>
        <source>Transfer function written to the movies</source>
        <translation>Die in die Filme geschriebene Übertragungsfunktion</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="459"/>
        <source>Colour matrix</source>
        <translation>Farbmatrix</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="459"/>
        <source>Colour matrix written to the movies</source>
        <translation>Die in die Filme geschriebene Farbmatrix</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="460"/>
        <source>New timecode</source>
        <translation>Neuer Timecode</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="460"/>
        <source>How the new start timecode is chosen</source>
        <translation>Wie der neue Start-Timecode gewählt wird</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="461"/>
        <source>Timecode</source>
        <translation>Timecode</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="462"/>
        <source>The new start timecode: arrow keys change it, a double click opens the entry dialog</source>
        <translation>Der neue Start-Timecode: Pfeiltasten ändern ihn, ein Doppelklick öffnet die Eingabe</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="463"/>
        <source>New hour per source</source>
        <translation>Neue Stunde je Quelle</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="463"/>
        <source>Start each source folder at the next full hour</source>
        <translation>Jeden Quellordner mit der nächsten vollen Stunde beginnen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="464"/>
        <source>MXF essence timecodes follow</source>
        <translation>MXF-Essenz-Timecodes folgen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="465"/>
        <source>Move the timecodes inside an MXF file&apos;s pictures (system items, MPEG-2 GOP headers) by the same amount as its start; off changes only the header</source>
        <translation>Die Timecodes in den Bildern einer MXF-Datei (System Items, MPEG-2-GOP-Header) um so viel verschieben wie ihren Start; aus ändert nur den Header</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="467"/>
        <source>Custom reel name</source>
        <translation>Eigener Reelname</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="468"/>
        <source>Write the reel name typed beside instead of the clip&apos;s own</source>
        <translation>Den daneben eingegebenen Reelnamen statt des eigenen schreiben</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="469"/>
        <source>Reel name</source>
        <translation>Reelname</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="469"/>
        <source>The reel name written when Custom Reelname is ticked</source>
        <translation>Der Reelname, der bei „Eigener Reelname“ geschrieben wird</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="470"/>
        <source>Source folder depth</source>
        <translation>Tiefe des Quellordners</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="471"/>
        <source>How many folders above the clip name the card, for the reel name</source>
        <translation>Wie viele Ordner über dem Clip die Karte benennen, für den Reelnamen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="472"/>
        <source>Add clip name</source>
        <translation>Clipname anhängen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="472"/>
        <source>Add the clip&apos;s name to the reel name</source>
        <translation>Den Namen des Clips an den Reelnamen anhängen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="473"/>
        <source>Add folder name</source>
        <translation>Ordnername anhängen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="473"/>
        <source>Add the card folder&apos;s name to the reel name</source>
        <translation>Den Namen des Kartenordners an den Reelnamen anhängen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="474"/>
        <source>Reel name case</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="474"/>
        <source>Upper or lower case for the reel name</source>
        <translation>Groß- oder Kleinbuchstaben für den Reelnamen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="475"/>
        <source>Copy first</source>
        <translation>Zuerst kopieren</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="475"/>
        <source>Copy the clips to output folders and change the copies</source>
        <translation>Die Clips in Ausgabeordner kopieren und die Kopien ändern</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="476"/>
        <source>Retain subfolders</source>
        <translation>Unterordner behalten</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="476"/>
        <source>Keep the folders below the source folder in the copies</source>
        <translation>Die Ordner unter dem Quellordner in den Kopien behalten</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="477"/>
        <source>Rename clips</source>
        <translation>Clips umbenennen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="477"/>
        <source>Give the clips new names made by the name options</source>
        <translation>Den Clips neue Namen nach den Namensoptionen geben</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="478"/>
        <source>Name options</source>
        <translation>Namensoptionen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="478"/>
        <source>How new clip names are made</source>
        <translation>Wie neue Clipnamen gebildet werden</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="479"/>
        <source>Reload when done</source>
        <translation>Neu einlesen, wenn fertig</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="479"/>
        <source>Read the clips again after a change</source>
        <translation>Die Clips nach einer Änderung neu einlesen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="480"/>
        <source>Revert</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="480"/>
        <source>Bring back the loaded movies as they were before their first change (Ctrl+Z)</source>
        <translation>Die geladenen Filme wiederherstellen, wie sie vor ihrer ersten Änderung waren (Strg+Z)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="481"/>
        <source>Do It</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="481"/>
        <source>Write the changes shown in the table to the clips (Ctrl+Return)</source>
        <translation>Die in der Tabelle gezeigten Änderungen in die Clips schreiben (Strg+Eingabe)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="482"/>
        <source>Clips</source>
        <translation>Clips</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="482"/>
        <source>The loaded clips: double click plays one, Delete removes rows from the list</source>
        <translation>Die geladenen Clips: Doppelklick spielt einen ab, Entf nimmt Zeilen aus der Liste</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="491"/>
        <source>Video track</source>
        <translation>Videospur</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwin.cpp" line="491"/>
        <source>Sound track %1</source>
        <translation>Tonspur %1</translation>
    </message>
</context>
<context>
    <name>k64::Choices</name>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="14"/>
        <location filename="../src/core/jobs/batchjobs.cpp" line="241"/>
        <source>Source TC</source>
        <translation>Quell-TC</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="15"/>
        <source>Creation time</source>
        <translation>Erstellungszeit</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="16"/>
        <source>Modification time (minus duration)</source>
        <translation>Änderungszeit (minus Dauer)</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="17"/>
        <source>LTC on audio</source>
        <translation>LTC im Ton</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="18"/>
        <source>As chosen</source>
        <translation>Wie gewählt</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="19"/>
        <source>Fixed to:</source>
        <translation>Fest auf:</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="20"/>
        <source>Increase by:</source>
        <translation>Erhöhen um:</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="21"/>
        <source>Decrease by:</source>
        <translation>Verringern um:</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="22"/>
        <source>Rec Run style, first TC:</source>
        <translation>Rec Run, erster TC:</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="23"/>
        <source>Flag as selected</source>
        <translation>Auswahl markieren</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="24"/>
        <source>Remove deselected</source>
        <translation>Abgewählte entfernen</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="25"/>
        <source>Case Insensitive</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="26"/>
        <source>UPPERCASE</source>
        <translation>GROSS</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="27"/>
        <source>lowercase</source>
        <translation>klein</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="28"/>
        <source>Same</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="29"/>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="30"/>
        <source>No Change</source>
        <translation>Keine Änderung</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="32"/>
        <source>0 Reserved</source>
        <translation>0 Reserviert</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="33"/>
        <source>2 Unspecified</source>
        <translation>2 Nicht angegeben</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="34"/>
        <source>3 Reserved</source>
        <translation>3 Reserviert</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="35"/>
        <source>4 Gamma 2.2 curve</source>
        <translation>4 Gammakurve 2,2</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="36"/>
        <source>5 Gamma 2.8 curve</source>
        <translation>5 Gammakurve 2,8</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="37"/>
        <source>8 Linear</source>
        <translation>8 Linear</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="38"/>
        <source>9 Log</source>
        <translation>9 Logarithmisch</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="39"/>
        <source>10 Log Sqrt</source>
        <translation>10 Logarithmisch (Wurzel)</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="40"/>
        <source>12 ITU-R BT.1361 Extended Colour Gamut</source>
        <translation>12 ITU-R BT.1361 erweiterter Farbraum</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="41"/>
        <source>9 BT2020 Non-constant Luminance</source>
        <translation>9 BT2020 nicht konstante Luminanz</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="42"/>
        <source>10 BT2020 Constant Luminance</source>
        <translation>10 BT2020 konstante Luminanz</translation>
    </message>
</context>
<context>
    <name>k64::JobReport</name>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="13"/>
        <source>1 clip</source>
        <translation>1 Clip</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="14"/>
        <source>%1 clips</source>
        <translation>%1 Clips</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="33"/>
        <source>Changed: %1</source>
        <translation>Geändert: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="35"/>
        <source>Renamed: %1</source>
        <translation>Umbenannt: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="37"/>
        <source>Reverted: %1</source>
        <translation>Zurückgesetzt: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="39"/>
        <source>Renamed back: %1</source>
        <translation>Zurückbenannt: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="41"/>
        <source>Nothing to revert: %1</source>
        <translation>Nichts zurückzusetzen: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="42"/>
        <source>Skipped, this kind cannot be changed</source>
        <translation>Übersprungen, diese Art kann nicht geändert werden</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="43"/>
        <source>Reel name not written, the format cannot take one</source>
        <translation>Reelname nicht geschrieben, das Format kann keinen aufnehmen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="44"/>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="45"/>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="46"/>
        <source>Could not be reverted</source>
        <translation>Konnten nicht zurückgesetzt werden</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="48"/>
        <source>Stopped by Cancel: %1 not touched</source>
        <translation>Durch Abbrechen gestoppt: %1 nicht angefasst</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="50"/>
        <source>Not touched after the failure: %1</source>
        <translation>Nach dem Fehler nicht angefasst: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="52"/>
        <source>Nothing was changed.</source>
        <translation>Nichts wurde geändert.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/jobreport.cpp" line="53"/>
        <source>Cancelled after %1 of %2 clips.</source>
        <translation>Abgebrochen nach %1 von %2 Clips.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="175"/>
        <source>You are going to change %1 files in place.
Change them now?</source>
        <translation>Sie ändern gleich %1 Dateien an Ort und Stelle.
Jetzt ändern?</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="177"/>
        <source>aborted change</source>
        <translation>Änderung abgebrochen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="183"/>
        <source>Do It finished.</source>
        <translation>Ausführen beendet.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="214"/>
        <source>Changing %1 failed:
%2

The clips before it are changed, the clips after it are untouched.</source>
        <translation>Das Ändern von %1 ist fehlgeschlagen:
%2

Die Clips davor sind geändert, die Clips danach unberührt.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="239"/>
        <source>

Mind you,
&apos;Assume TC to be from&apos;  is set to:
     %1.
You might want to switch that to &apos;%2&apos;.</source>
        <translation>

Beachten Sie:
„Timecode stammt aus“ steht auf:
     %1.
Vielleicht möchten Sie das auf „%2“ umstellen.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="290"/>
        <source>nothing to do yet...</source>
        <translation>noch nichts zu tun …</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="294"/>
        <location filename="../src/core/jobs/undojob.cpp" line="413"/>
        <source>Revert finished.</source>
        <translation>Zurücksetzen beendet.</translation>
    </message>
</context>
<context>
    <name>k64::Mywindow</name>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="79"/>
        <source>Kestrana64, version: %1</source>
        <translation>Kestrana64, Version: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="141"/>
        <source>Watch log</source>
        <translation>Überwachungsprotokoll</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="142"/>
        <source>What happened while watching</source>
        <translation>Was beim Überwachen geschah</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="154"/>
        <source>%1: no such file or folder</source>
        <translation>%1: keine solche Datei und kein solcher Ordner</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="209"/>
        <source>(answered No while watching)</source>
        <translation>(beim Überwachen mit Nein beantwortet)</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="405"/>
        <source>Tc as secs: %1, as samples: %2</source>
        <translation>TC in Sekunden: %1, in Samples: %2</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="449"/>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="521"/>
        <source>1 file is loaded</source>
        <translation>1 Datei ist geladen</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="521"/>
        <source>%1 files are loaded</source>
        <translation>%1 Dateien sind geladen</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="613"/>
        <location filename="../src/gui/mywindow.cpp" line="667"/>
        <source>Select a folder</source>
        <translation>Einen Ordner wählen</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="731"/>
        <location filename="../src/gui/mywindow.cpp" line="740"/>
        <source>could not open %1</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="748"/>
        <source>Kestrana64 version %1
Released under the MIT licence.</source>
        <translation>Kestrana64 Version %1
Veröffentlicht unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="749"/>
        <source>About Kestrana64</source>
        <translation>Über Kestrana64</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="758"/>
        <source>Exiftool not found, but this is normally not a problem</source>
        <translation>Exiftool nicht gefunden, das ist aber meist kein Problem</translation>
    </message>
</context>
</TS>
