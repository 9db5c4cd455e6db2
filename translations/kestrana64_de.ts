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
    <name>k64::Attributes</name>
    <message>
        <location filename="../src/core/jobs/attributes.cpp" line="16"/>
        <source>Not all clips are analyzed yet, please wait a bit.</source>
        <translation>Noch sind nicht alle Clips untersucht; bitte kurz warten.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/attributes.cpp" line="24"/>
        <source>Saving attributes</source>
        <translation>Attribute sichern</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/attributes.cpp" line="48"/>
        <source>Saving attributes stopped by Cancel: %1 of %2 clips done</source>
        <translation>Sichern der Attribute abgebrochen: %1 von %2 Clips fertig</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/attributes.cpp" line="50"/>
        <location filename="../src/core/jobs/attributes.cpp" line="58"/>
        <source>Failed to save .att file for %1 items:
</source>
        <translation>Die .att-Datei konnte für %1 Einträge nicht gesichert werden:
</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/attributes.cpp" line="54"/>
        <source>Saving attributes done</source>
        <translation>Attribute gesichert</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/attributes.cpp" line="57"/>
        <source>Saving attributes failed for %1 items</source>
        <translation>Sichern der Attribute für %1 Einträge fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/attributes.cpp" line="80"/>
        <source>Failed to load .att file for %1 items</source>
        <translation>Die .att-Datei konnte für %1 Einträge nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>k64::Batch</name>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="68"/>
        <source>No compatible clips found!</source>
        <translation>Keine passenden Clips gefunden!</translation>
    </message>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="79"/>
        <source>Please wait until files are analyzed</source>
        <translation>Bitte warten, bis die Dateien untersucht sind</translation>
    </message>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="91"/>
        <source>loading: %1files,  current: %2 : %3</source>
        <translation>lade %1 Dateien, jetzt %2: %3</translation>
    </message>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="109"/>
        <source>Files are loaded</source>
        <translation>Dateien sind geladen</translation>
    </message>
</context>
<context>
    <name>k64::Choices</name>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="241"/>
        <location filename="../src/gui/choicetexts.cpp" line="14"/>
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
        <source>Original name</source>
        <translation>Ursprünglicher Name</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="33"/>
        <source>Creation date</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="34"/>
        <source>Reelname</source>
        <translation>Reelname</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="35"/>
        <source>Timecode</source>
        <translation>Timecode</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="36"/>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="38"/>
        <source>0 Reserved</source>
        <translation>0 Reserviert</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="39"/>
        <source>2 Unspecified</source>
        <translation>2 Nicht angegeben</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="40"/>
        <source>3 Reserved</source>
        <translation>3 Reserviert</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="41"/>
        <source>4 Gamma 2.2 curve</source>
        <translation>4 Gammakurve 2,2</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="42"/>
        <source>5 Gamma 2.8 curve</source>
        <translation>5 Gammakurve 2,8</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="43"/>
        <source>8 Linear</source>
        <translation>8 Linear</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="44"/>
        <source>9 Log</source>
        <translation>9 Logarithmisch</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="45"/>
        <source>10 Log Sqrt</source>
        <translation>10 Logarithmisch (Wurzel)</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="46"/>
        <source>12 ITU-R BT.1361 Extended Colour Gamut</source>
        <translation>12 ITU-R BT.1361 erweiterter Farbraum</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="47"/>
        <source>9 BT2020 Non-constant Luminance</source>
        <translation>9 BT2020 nicht konstante Luminanz</translation>
    </message>
    <message>
        <location filename="../src/gui/choicetexts.cpp" line="48"/>
        <source>10 BT2020 Constant Luminance</source>
        <translation>10 BT2020 konstante Luminanz</translation>
    </message>
</context>
<context>
    <name>k64::ClipTable</name>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="19"/>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="19"/>
        <source>TC</source>
        <translation>TC</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="20"/>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="20"/>
        <source>Fps</source>
        <translation>B/s</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="21"/>
        <source>Tracks</source>
        <translation>Spuren</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="21"/>
        <source>Rev</source>
        <translation>Zur.</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="22"/>
        <source>Source Folder</source>
        <translation>Quellordner</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="22"/>
        <source>ColorSync</source>
        <translation>Farbangaben</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="23"/>
        <source>Reelname</source>
        <translation>Reelname</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="101"/>
        <source>failed: %1</source>
        <translation>fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="103"/>
        <location filename="../src/core/batch/rowcells.cpp" line="208"/>
        <source>Change not possible</source>
        <translation>Änderung nicht möglich</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="105"/>
        <source>will be: %1</source>
        <translation>wird: %1</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="116"/>
        <location filename="../src/core/batch/rowcells.cpp" line="135"/>
        <source>Analyzing</source>
        <translation>Wird analysiert</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="118"/>
        <source>LTC not read</source>
        <translation>LTC nicht gelesen</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="120"/>
        <source>no LTC</source>
        <translation>kein LTC</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="123"/>
        <source> (own %1)</source>
        <translation> (eigener %1)</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="171"/>
        <location filename="../src/core/batch/rowcells.cpp" line="177"/>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="175"/>
        <source>fixed</source>
        <translation>fest</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="180"/>
        <source>Yep</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="181"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="188"/>
        <source>na</source>
        <translation>k. A.</translation>
    </message>
</context>
<context>
    <name>k64::CopyJob</name>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="121"/>
        <source>%1 copied, %2 verified, %3 changed, %4 failed.</source>
        <translation>%1 kopiert, %2 geprüft, %3 geändert, %4 fehlgeschlagen.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="128"/>
        <source>The copy job was cancelled. </source>
        <translation>Das Kopieren wurde abgebrochen. </translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="130"/>
        <source>Copied and changed. </source>
        <translation>Kopiert und geändert. </translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="132"/>
        <source>Copied and changed, except for these clips. </source>
        <translation>Kopiert und geändert, außer diesen Clips. </translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="136"/>
        <source>%1
    in %2: %3</source>
        <translation>%1
    in %2: %3</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="138"/>
        <source>A clip whose copy failed or differs from the source has none of its copies changed.</source>
        <translation>Bei einem Clip, dessen Kopie fehlschlug oder von der Quelle abweicht, wird keine seiner Kopien geändert.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="141"/>
        <source>These proven copies stay:</source>
        <translation>Diese geprüften Kopien bleiben:</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="143"/>
        <source>Hash lists (ASC MHL):</source>
        <translation>Hash-Listen (ASC MHL):</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="145"/>
        <source>Reports:</source>
        <translation>Berichte:</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="147"/>
        <source>Not written:</source>
        <translation>Nicht geschrieben:</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="154"/>
        <source>Copy job cancelled!</source>
        <translation>Kopieren abgebrochen!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="155"/>
        <source>Copy job done!</source>
        <translation>Kopieren fertig!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="158"/>
        <source> %1 of %2 clips failed. </source>
        <translation> %1 von %2 Clips fehlgeschlagen. </translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="252"/>
        <source>The output folder
%1
is missing, so nothing was copied.
Connect its drive or choose the folder again.</source>
        <translation>Der Ausgabeordner
%1
fehlt, daher wurde nichts kopiert.
Schließen Sie sein Laufwerk an oder wählen Sie den Ordner neu.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="303"/>
        <source>Creating output folder:
%1
 failed!</source>
        <translation>Anlegen des Ausgabeordners:
%1
 fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="337"/>
        <source>Copy first</source>
        <translation>Zuerst kopieren</translation>
    </message>
</context>
<context>
    <name>k64::Downloadinfo</name>
    <message>
        <location filename="../src/gui/downloadinfo.cpp" line="11"/>
        <source>Download info</source>
        <translation>Download-Info</translation>
    </message>
</context>
<context>
    <name>k64::FindFFmpeg</name>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="255"/>
        <source>FFmpeg and/or FFprobe could not be found
Shall I download and install it?
(Nothing will work without it!)
It might take a while,
but I&apos;ll warn you when it&apos;s done.)</source>
        <translation>FFmpeg und/oder FFprobe wurden nicht gefunden.
Jetzt herunterladen und installieren?
(Ohne sie geht nichts!)
Das kann eine Weile dauern;
Sie bekommen Bescheid, wenn es fertig ist.</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="269"/>
        <source>Install the ffmpeg package of your distribution,</source>
        <translation>Installieren Sie das ffmpeg-Paket Ihrer Distribution</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="270"/>
        <source>Install them with:

    %1

</source>
        <translation>Installieren Sie sie mit:

    %1

</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="271"/>
        <source>FFmpeg and/or FFprobe could not be found
(Nothing will work without it!)

</source>
        <translation>FFmpeg und/oder FFprobe wurden nicht gefunden
(Ohne sie geht nichts!)

</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="272"/>
        <source>or point at them with &quot;Pick FFmpeg&quot; in the Setup menu.

Pick FFmpeg now?</source>
        <translation>oder wählen Sie sie mit „FFmpeg wählen…“ im Menü „Einstellungen“.

FFmpeg jetzt wählen?</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="286"/>
        <source>Pick FFmpeg:</source>
        <translation>FFmpeg wählen:</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="303"/>
        <source>FFmpeg and FFprobe found and working.</source>
        <translation>FFmpeg und FFprobe gefunden, sie funktionieren.</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="306"/>
        <source>FFmpeg / FFprobe could not be found!&lt;br&gt;Download it from here:&lt;br&gt;&lt;br&gt;&lt;a href=&quot;https://ffmpeg.org/download.html&quot;&gt;ffmpeg.org/download.html&lt;/a&gt;&lt;br&gt;&lt;br&gt;See the manual about installing it.</source>
        <translation>FFmpeg / FFprobe wurden nicht gefunden!&lt;br&gt;Hier gibt es sie:&lt;br&gt;&lt;br&gt;&lt;a href=&quot;https://ffmpeg.org/download.html&quot;&gt;ffmpeg.org/download.html&lt;/a&gt;&lt;br&gt;&lt;br&gt;Das Handbuch beschreibt die Installation.</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="366"/>
        <source>Download failed: status code %1
%2</source>
        <translation>Download fehlgeschlagen: Statuscode %1
%2</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="371"/>
        <source>Something went wrong downloading...
%1
%2</source>
        <translation>Beim Herunterladen ging etwas schief …
%1
%2</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="419"/>
        <source>The download was damaged or is not the published one, so nothing was installed:
</source>
        <translation>Der Download ist beschädigt oder nicht der veröffentlichte, daher wurde nichts installiert:
</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="426"/>
        <source>The site of these programs publishes no checksum beside them, so they could not be checked after the download:
%1

Run them now to test them?</source>
        <translation>Die Seite dieser Programme veröffentlicht keine Prüfsumme, daher konnten sie nach dem Download nicht geprüft werden:
%1

Sie jetzt zum Testen starten?</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="447"/>
        <source>Ok, FFmpeg / FFprobe are installed!</source>
        <translation>FFmpeg / FFprobe sind installiert!</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="484"/>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="552"/>
        <source>FFmpeg was not installed</source>
        <translation>FFmpeg wurde nicht installiert</translation>
    </message>
</context>
<context>
    <name>k64::FpsMenu</name>
    <message>
        <location filename="../src/gui/fpsmenu.cpp" line="113"/>
        <source>Set new FPS on Wave files?</source>
        <translation>Neue Bildrate auch in WAV-Dateien setzen?</translation>
    </message>
</context>
<context>
    <name>k64::JobProgressDialog</name>
    <message>
        <location filename="../src/gui/jobprogressdialog.cpp" line="55"/>
        <source>Stopping after %1...</source>
        <translation>Halte nach %1 an …</translation>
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
        <location filename="../src/core/jobs/batchjobs.cpp" line="148"/>
        <location filename="../src/core/jobs/batchjobs.cpp" line="177"/>
        <source>aborted change</source>
        <translation>Änderung abgebrochen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="126"/>
        <location filename="../src/core/jobs/batchjobs.cpp" line="131"/>
        <source>No change was made:
%1</source>
        <translation>Es wurde nichts geändert:
%1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="143"/>
        <source>You are going to copy %1 clips to %2 folders and change the copies in %3 of them; the clips themselves stay as they are.
Do you know what you are doing?</source>
        <translation>Sie kopieren %1 Clips in %2 Ordner und ändern die Kopien in %3 davon; die Clips selbst bleiben, wie sie sind.
Fortfahren?</translation>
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
        <location filename="../src/core/jobs/batchjobs.cpp" line="291"/>
        <location filename="../src/core/jobs/watch.cpp" line="468"/>
        <source>nothing to do yet...</source>
        <translation>noch nichts zu tun …</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="295"/>
        <location filename="../src/core/jobs/undojob.cpp" line="419"/>
        <source>Revert finished.</source>
        <translation>Zurücksetzen beendet.</translation>
    </message>
</context>
<context>
    <name>k64::Mediaparser</name>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="92"/>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="346"/>
        <source>Analyzing %1</source>
        <translation>%1 wird analysiert</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="125"/>
        <source>Could not analyse %1: %2</source>
        <translation>%1 konnte nicht analysiert werden: %2</translation>
    </message>
</context>
<context>
    <name>k64::MessageKind</name>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="188"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="189"/>
        <source>Verified</source>
        <translation>Geprüft</translation>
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
        <location filename="../src/gui/mywindow.cpp" line="226"/>
        <source>(answered No while watching)</source>
        <translation>(beim Überwachen mit Nein beantwortet)</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="422"/>
        <source>Tc as secs: %1, as samples: %2</source>
        <translation>TC in Sekunden: %1, in Samples: %2</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="466"/>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="538"/>
        <source>1 file is loaded</source>
        <translation>1 Datei ist geladen</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="538"/>
        <source>%1 files are loaded</source>
        <translation>%1 Dateien sind geladen</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="630"/>
        <location filename="../src/gui/mywindow.cpp" line="684"/>
        <source>Select a folder</source>
        <translation>Einen Ordner wählen</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="641"/>
        <source>Select a copied card to verify.</source>
        <translation>Eine kopierte Karte zum Prüfen wählen.</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="652"/>
        <source>Verify copies</source>
        <translation>Kopien prüfen</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="748"/>
        <location filename="../src/gui/mywindow.cpp" line="757"/>
        <source>could not open %1</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="765"/>
        <source>Kestrana64 version %1
Released under the MIT licence.</source>
        <translation>Kestrana64 Version %1
Veröffentlicht unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="766"/>
        <source>About Kestrana64</source>
        <translation>Über Kestrana64</translation>
    </message>
    <message>
        <location filename="../src/gui/mywindow.cpp" line="775"/>
        <source>Exiftool not found, but this is normally not a problem</source>
        <translation>Exiftool nicht gefunden, das ist aber meist kein Problem</translation>
    </message>
</context>
<context>
    <name>k64::Outfolders</name>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="18"/>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="23"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="28"/>
        <source>auto add date folder</source>
        <translation>Datumsordner anlegen</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="32"/>
        <source>hash list: MD5</source>
        <translation>Hash-Liste: MD5</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="35"/>
        <source>hash list: XXH128</source>
        <translation>Hash-Liste: XXH128</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="39"/>
        <source>Double click to toggle</source>
        <translation>Doppelklick schaltet um</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="49"/>
        <source>Target folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolders.cpp" line="49"/>
        <source>And Change</source>
        <translation>Und ändern</translation>
    </message>
</context>
<context>
    <name>k64::Outfolderswindow</name>
    <message>
        <location filename="../src/gui/outfolderswindow.cpp" line="39"/>
        <source>Select copy folders</source>
        <translation>Kopierordner wählen</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolderswindow.cpp" line="83"/>
        <source>Missing: %1</source>
        <translation>Fehlt: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolderswindow.cpp" line="90"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolderswindow.cpp" line="90"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolderswindow.cpp" line="124"/>
        <source>Select output folder:</source>
        <translation>Ausgabeordner wählen:</translation>
    </message>
    <message>
        <location filename="../src/gui/outfolderswindow.cpp" line="174"/>
        <source>Not all folders are found.
Shall I try to create them?</source>
        <translation>Nicht alle Ordner wurden gefunden.
Sollen sie angelegt werden?</translation>
    </message>
</context>
<context>
    <name>k64::Renamewindow</name>
    <message>
        <location filename="../src/gui/renamewindow.cpp" line="51"/>
        <source>Rename Options</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <location filename="../src/gui/renamewindow.cpp" line="59"/>
        <source>Prefix:</source>
        <translation>Präfix:</translation>
    </message>
    <message>
        <location filename="../src/gui/renamewindow.cpp" line="67"/>
        <source>Date separator:</source>
        <translation>Datumstrenner:</translation>
    </message>
    <message>
        <location filename="../src/gui/renamewindow.cpp" line="70"/>
        <source>TC separator:</source>
        <translation>TC-Trenner:</translation>
    </message>
</context>
<context>
    <name>k64::Tc_input</name>
    <message>
        <location filename="../src/gui/tc_input.cpp" line="40"/>
        <source>New Timecode</source>
        <translation>Neuer Timecode</translation>
    </message>
    <message>
        <location filename="../src/gui/tc_input.cpp" line="49"/>
        <source>This frame should be:</source>
        <translation>Dieses Bild soll sein:</translation>
    </message>
    <message>
        <location filename="../src/gui/tc_input.cpp" line="65"/>
        <source>Timecode</source>
        <translation>Timecode</translation>
    </message>
    <message>
        <location filename="../src/gui/tc_input.cpp" line="65"/>
        <location filename="../src/gui/tc_input.cpp" line="71"/>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <location filename="../src/gui/tc_input.cpp" line="65"/>
        <location filename="../src/gui/tc_input.cpp" line="72"/>
        <source>Samples</source>
        <translation>Samples</translation>
    </message>
    <message>
        <location filename="../src/gui/tc_input.cpp" line="70"/>
        <source>TC</source>
        <translation>TC</translation>
    </message>
    <message>
        <location filename="../src/gui/tc_input.cpp" line="73"/>
        <source>preview is based on first clip frame/samplerate</source>
        <translation>Vorschau nach Bild-/Samplerate des ersten Clips</translation>
    </message>
</context>
<context>
    <name>k64::TimecodeFields</name>
    <message>
        <location filename="../src/gui/tcfields.cpp" line="142"/>
        <source>Pick a framerate first, or pick clips!</source>
        <translation>Zuerst eine Bildrate oder Clips wählen!</translation>
    </message>
    <message>
        <location filename="../src/gui/tcfields.cpp" line="181"/>
        <source>Only a timecode such as 10:00:00:00 can be pasted here</source>
        <translation>Hier lässt sich nur ein Timecode wie 10:00:00:00 einfügen</translation>
    </message>
</context>
<context>
    <name>k64::Watcher</name>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="48"/>
        <source>Watch output folder and the watch folder must be on the same drive!
I&apos;ve resetted the output folder</source>
        <translation>Überwachungs-Ausgabeordner und Überwachungsordner müssen auf demselben Laufwerk liegen!
Der Ausgabeordner wurde zurückgesetzt</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="50"/>
        <source>Watch output folder CANNOT be inside the watch folder!
I&apos;ve resetted the output folder</source>
        <translation>Der Überwachungs-Ausgabeordner darf NICHT im Überwachungsordner liegen!
Der Ausgabeordner wurde zurückgesetzt</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="188"/>
        <location filename="../src/core/jobs/watch.cpp" line="192"/>
        <source>%1 already exists</source>
        <translation>%1 gibt es schon</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="214"/>
        <source>The copy job is still running; please wait until it has ended.</source>
        <translation>Das Kopieren läuft noch; bitte warten, bis es beendet ist.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="224"/>
        <source>While watching, only the clips that arrive in the watch folder are changed.
Switch off &apos;Watch!&apos; to change these clips.</source>
        <translation>Beim Überwachen werden nur die Clips geändert, die im Überwachungsordner ankommen.
Schalten Sie „Überwachen!“ aus, um diese Clips zu ändern.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="253"/>
        <source>Pick a watchfolder and watch outputfolder first</source>
        <translation>Zuerst Überwachungsordner und Überwachungs-Ausgabeordner wählen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="266"/>
        <source>Watching is stopped</source>
        <translation>Überwachung beendet</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="377"/>
        <source>Watching is stopped: the watch folder or the watch output folder is missing</source>
        <translation>Überwachung beendet: Überwachungsordner oder Überwachungs-Ausgabeordner fehlt</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="429"/>
        <source>Watching: %1</source>
        <translation>Überwache: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="454"/>
        <source>could not be read</source>
        <translation>konnte nicht gelesen werden</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="474"/>
        <source>Still analyzing some files, please wait a few seconds and try again</source>
        <translation>Einige Dateien werden noch untersucht; bitte einige Sekunden warten und erneut versuchen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="489"/>
        <source>could not be analysed: %1</source>
        <translation>konnte nicht untersucht werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="511"/>
        <source>not changed: %1</source>
        <translation>nicht geändert: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="543"/>
        <source>the change was not made</source>
        <translation>die Änderung wurde nicht gemacht</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="545"/>
        <location filename="../src/core/jobs/watch.cpp" line="548"/>
        <source>change failed: %1</source>
        <translation>Änderung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="558"/>
        <source>changed, but %1</source>
        <translation>geändert, aber %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="561"/>
        <location filename="../src/core/jobs/watch.cpp" line="765"/>
        <source>Creating output folder:
%1
 failed!</source>
        <translation>Anlegen des Ausgabeordners:
%1
 fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="575"/>
        <source>Changed and moved.</source>
        <translation>Geändert und verschoben.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="576"/>
        <source>%1 clip(s) stay in the watch folder: %2</source>
        <translation>%1 Clip(s) bleiben im Überwachungsordner: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="584"/>
        <source>These clips stay in the watch folder and are not taken again until they change:
</source>
        <translation>Diese Clips bleiben im Überwachungsordner und werden erst wieder genommen, wenn sie sich ändern:
</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="607"/>
        <source>creating the output folder %1 failed</source>
        <translation>das Anlegen des Ausgabeordners %1 schlug fehl</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="619"/>
        <source>no watch output folder is set</source>
        <translation>kein Überwachungs-Ausgabeordner gesetzt</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="646"/>
        <location filename="../src/core/jobs/watch.cpp" line="649"/>
        <location filename="../src/core/jobs/watch.cpp" line="684"/>
        <location filename="../src/core/jobs/watch.cpp" line="696"/>
        <source>moving it to %1 failed: %2</source>
        <translation>das Verschieben nach %1 schlug fehl: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="681"/>
        <source>moving it to %1 failed: %2 already exists</source>
        <translation>das Verschieben nach %1 schlug fehl: %2 gibt es schon</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="732"/>
        <source>not copied: the copy job could not start</source>
        <translation>nicht kopiert: das Kopieren konnte nicht beginnen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="754"/>
        <source>copy failed: %1</source>
        <translation>Kopieren fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/watch.cpp" line="762"/>
        <source>copied, but %1</source>
        <translation>kopiert, aber %1</translation>
    </message>
</context>
</TS>
