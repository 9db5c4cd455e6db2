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
        <location filename="../src/core/batch/batch.cpp" line="40"/>
        <source>The copy job is still running; please wait until it has ended.</source>
        <translation>Das Kopieren läuft noch; bitte warten, bis es beendet ist.</translation>
    </message>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="67"/>
        <source>No compatible clips found!</source>
        <translation>Keine passenden Clips gefunden!</translation>
    </message>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="78"/>
        <source>Please wait until files are analyzed</source>
        <translation>Bitte warten, bis die Dateien untersucht sind</translation>
    </message>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="90"/>
        <source>loading: %1files,  current: %2 : %3</source>
        <translation>lade %1 Dateien, jetzt %2: %3</translation>
    </message>
    <message>
        <location filename="../src/core/batch/batch.cpp" line="108"/>
        <source>Files are loaded</source>
        <translation>Dateien sind geladen</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/batch/batch.cpp" line="115"/>
        <source>%n file(s) end with unidentified data;
proceed with care!</source>
        <translation>
            <numerusform>%n Datei endet mit unbekannten Daten;
bitte mit Vorsicht vorgehen!</numerusform>
            <numerusform>%n Dateien enden mit unbekannten Daten;
bitte mit Vorsicht vorgehen!</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/batch/batch.cpp" line="117"/>
        <source>%n file(s) could not be read and were left out of the list:
%1</source>
        <translation>
            <numerusform>%n Datei konnte nicht gelesen werden und fehlt in der Liste:
%1</numerusform>
            <numerusform>%n Dateien konnten nicht gelesen werden und fehlen in der Liste:
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/batch/batch.cpp" line="123"/>
        <source>%n file(s) seem to have wrong permissions;
changing them will probably fail.</source>
        <translation>
            <numerusform>%n Datei scheint falsche Zugriffsrechte zu haben;
sie zu ändern wird wahrscheinlich scheitern.</numerusform>
            <numerusform>%n Dateien scheinen falsche Zugriffsrechte zu haben;
sie zu ändern wird wahrscheinlich scheitern.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>k64::Choices</name>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="242"/>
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
        <location filename="../src/core/batch/rowcells.cpp" line="18"/>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="18"/>
        <source>TC</source>
        <translation>TC</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="19"/>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="19"/>
        <source>Fps</source>
        <translation>B/s</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="20"/>
        <source>Tracks</source>
        <translation>Spuren</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="20"/>
        <source>Rev</source>
        <translation>Zur.</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="21"/>
        <source>Source Folder</source>
        <translation>Quellordner</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="21"/>
        <source>ColorSync</source>
        <translation>Farbangaben</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="22"/>
        <source>Reelname</source>
        <translation>Reelname</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="100"/>
        <source>failed: %1</source>
        <translation>fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="102"/>
        <location filename="../src/core/batch/rowcells.cpp" line="207"/>
        <source>Change not possible</source>
        <translation>Änderung nicht möglich</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="104"/>
        <source>will be: %1</source>
        <translation>wird: %1</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="115"/>
        <location filename="../src/core/batch/rowcells.cpp" line="134"/>
        <source>Analyzing</source>
        <translation>Wird analysiert</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="117"/>
        <source>LTC not read</source>
        <translation>LTC nicht gelesen</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="119"/>
        <source>no LTC</source>
        <translation>kein LTC</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="122"/>
        <source> (own %1)</source>
        <translation> (eigener %1)</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="170"/>
        <location filename="../src/core/batch/rowcells.cpp" line="176"/>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="174"/>
        <source>fixed</source>
        <translation>fest</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="179"/>
        <source>Yep</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="180"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location filename="../src/core/batch/rowcells.cpp" line="187"/>
        <source>na</source>
        <translation>k. A.</translation>
    </message>
</context>
<context>
    <name>k64::Clips</name>
    <message>
        <location filename="../src/core/clips/change.cpp" line="20"/>
        <source>cannot rename to &quot;%1&quot;: not a file name</source>
        <translation>kann nicht in „%1“ umbenannt werden: kein Dateiname</translation>
    </message>
    <message>
        <location filename="../src/core/clips/change.cpp" line="28"/>
        <source>cannot rename to %1: a file of that name exists</source>
        <translation>kann nicht in %1 umbenannt werden: eine Datei dieses Namens existiert</translation>
    </message>
    <message>
        <location filename="../src/core/clips/change.cpp" line="32"/>
        <source>cannot rename to %1: %2</source>
        <translation>kann nicht in %1 umbenannt werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/clips/cliprecord.cpp" line="97"/>
        <location filename="../src/core/clips/cliprecord.cpp" line="113"/>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mxfchange.cpp" line="48"/>
        <source>an MXF clip needs its start timecodes located to be changed</source>
        <translation>ein MXF-Clip kann erst geändert werden, wenn seine Start-Timecodes gefunden sind</translation>
    </message>
    <message>
        <location filename="../src/core/clips/qtchange.cpp" line="24"/>
        <source>the speed &quot;%1&quot; is not one of the offered speeds</source>
        <translation>die Geschwindigkeit „%1“ ist keine der angebotenen</translation>
    </message>
    <message>
        <location filename="../src/core/clips/qtchange.cpp" line="30"/>
        <location filename="../src/core/clips/sequenceclip.cpp" line="79"/>
        <source>the custom speed &quot;%1&quot; is not a number</source>
        <translation>die eigene Geschwindigkeit „%1“ ist keine Zahl</translation>
    </message>
    <message>
        <location filename="../src/core/clips/qtchange.cpp" line="79"/>
        <source>Error, custom aspect must be formatted correctly
Eg: 240:100</source>
        <translation>Fehler: das eigene Seitenverhältnis muss richtig geschrieben sein
z. B. 240:100</translation>
    </message>
    <message>
        <location filename="../src/core/clips/qtchange.cpp" line="94"/>
        <source>no new timecode was given</source>
        <translation>es wurde kein neuer Timecode angegeben</translation>
    </message>
    <message>
        <location filename="../src/core/clips/qtchange.cpp" line="99"/>
        <source>the reading found no frame rate to count the timecode %1 at</source>
        <translation>beim Lesen wurde keine Bildrate gefunden, in der der Timecode %1 gezählt werden kann</translation>
    </message>
    <message>
        <location filename="../src/core/clips/qtchange.cpp" line="182"/>
        <source>not a QuickTime movie: it has no tracks to enable</source>
        <translation>kein QuickTime-Film: er hat keine Spuren zum Einschalten</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sequenceclip.cpp" line="85"/>
        <source>the custom speed %1 cannot be stored as a frame rate</source>
        <translation>die eigene Geschwindigkeit %1 lässt sich nicht als Bildrate speichern</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sequenceclip.cpp" line="94"/>
        <source>the playback speed &quot;%1&quot; is not one that can be written</source>
        <translation>die Wiedergabegeschwindigkeit „%1“ kann nicht geschrieben werden</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sequenceclip.cpp" line="97"/>
        <source>the speed %1 does not fit a DNG frame rate</source>
        <translation>die Geschwindigkeit %1 passt nicht in eine DNG-Bildrate</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sequenceclip.cpp" line="113"/>
        <source>the sequence&apos;s start gives no time reference: %1</source>
        <translation>der Start der Sequenz ergibt keine Zeitreferenz: %1</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sequenceclip.cpp" line="165"/>
        <source>a DNG clip needs its frames read to be changed</source>
        <translation>ein DNG-Clip kann erst geändert werden, wenn seine Bilder gelesen sind</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sequenceclip.cpp" line="192"/>
        <source>an ARRI clip needs its frames read to be changed</source>
        <translation>ein ARRI-Clip kann erst geändert werden, wenn seine Bilder gelesen sind</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sequenceclip.cpp" line="217"/>
        <source>the sequence has not been read</source>
        <translation>die Sequenz wurde nicht gelesen</translation>
    </message>
    <message>
        <location filename="../src/core/clips/wavechange.cpp" line="44"/>
        <source>a WAV clip needs its chunks read to be changed</source>
        <translation>ein WAV-Clip kann erst geändert werden, wenn seine Chunks gelesen sind</translation>
    </message>
    <message>
        <location filename="../src/core/clips/wavechange.cpp" line="91"/>
        <source>the timecode &quot;%1&quot; at %2 frames per second gives no time reference: %3</source>
        <translation>der Timecode „%1“ bei %2 Bildern pro Sekunde ergibt keine Zeitreferenz: %3</translation>
    </message>
    <message>
        <location filename="../src/core/clips/wavechange.cpp" line="96"/>
        <location filename="../src/core/clips/wavechange.cpp" line="139"/>
        <source>the file has not been read</source>
        <translation>die Datei wurde nicht gelesen</translation>
    </message>
    <message>
        <location filename="../src/core/clips/wavechange.cpp" line="114"/>
        <source>the time reference %1 is negative</source>
        <translation>die Zeitreferenz %1 ist negativ</translation>
    </message>
    <message>
        <location filename="../src/core/clips/wavechange.cpp" line="125"/>
        <source>the start %1 seconds gives no valid time reference</source>
        <translation>der Start bei %1 Sekunden ergibt keine gültige Zeitreferenz</translation>
    </message>
    <message>
        <location filename="../src/core/clips/wavechange.cpp" line="75"/>
        <source>the time reference %1 cannot be shown at %2 frames per second: %3</source>
        <translation>die Zeitreferenz %1 lässt sich bei %2 Bildern pro Sekunde nicht darstellen: %3</translation>
    </message>
    <message>
        <location filename="../src/core/clips/sidecar.cpp" line="162"/>
        <location filename="../src/core/clips/sidecar.cpp" line="165"/>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/clips/reading.cpp" line="219"/>
        <source>the probe found no &quot;format&quot; section</source>
        <translation>die Prüfung fand keinen Abschnitt „format“</translation>
    </message>
    <message>
        <location filename="../src/core/clips/reading.cpp" line="240"/>
        <source>the probe found no duration</source>
        <translation>die Prüfung fand keine Dauer</translation>
    </message>
    <message>
        <location filename="../src/core/clips/reading.cpp" line="260"/>
        <source>the probe found no &quot;streams&quot; section</source>
        <translation>die Prüfung fand keinen Abschnitt „streams“</translation>
    </message>
    <message>
        <location filename="../src/core/clips/reading.cpp" line="265"/>
        <source>a stream of the probe has no codec_type</source>
        <translation>ein Datenstrom der Prüfung hat keinen codec_type</translation>
    </message>
    <message>
        <location filename="../src/core/clips/reading.cpp" line="269"/>
        <source>a stream of the probe has no index</source>
        <translation>ein Datenstrom der Prüfung hat keinen Index</translation>
    </message>
    <message>
        <location filename="../src/core/clips/reading.cpp" line="329"/>
        <source>an audio stream of the probe has no channel count</source>
        <translation>ein Tondatenstrom der Prüfung hat keine Kanalzahl</translation>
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
        <location filename="../src/core/jobs/copyjob.cpp" line="184"/>
        <source>waiting for copy to start</source>
        <translation>warte auf den Beginn des Kopierens</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="190"/>
        <source>Total: %1 GB. Currently done: %2 GB, Speed: %3 MB/s.   Time left: %4   ETA: %5   Verifying: %6</source>
        <translation>Gesamt: %1 GB. Erledigt: %2 GB, Tempo: %3 MB/s.   Restzeit: %4   Fertig um: %5   Prüfe: %6</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="191"/>
        <source>Total: %1 GB. Currently done: %2 GB, Speed: %3 MB/s.   Time left: %4   ETA: %5   Copying: %6</source>
        <translation>Gesamt: %1 GB. Erledigt: %2 GB, Tempo: %3 MB/s.   Restzeit: %4   Fertig um: %5   Kopiere: %6</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="253"/>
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
        <location filename="../src/core/jobs/copyjob.cpp" line="304"/>
        <source>Creating output folder:
%1
 failed!</source>
        <translation>Anlegen des Ausgabeordners:
%1
 fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="338"/>
        <source>Copy first</source>
        <translation>Zuerst kopieren</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="447"/>
        <location filename="../src/core/jobs/copyjob.cpp" line="490"/>
        <source>cannot read the source: %1</source>
        <translation>die Quelle kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="497"/>
        <source>the copy could not be made durable: %1</source>
        <translation>die Kopie konnte nicht dauerhaft gespeichert werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="500"/>
        <source>target exists and differs</source>
        <translation>das Ziel existiert und weicht ab</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="518"/>
        <source>cannot read the copy %1: %2</source>
        <translation>die Kopie %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="547"/>
        <source>the target is the source itself</source>
        <translation>das Ziel ist die Quelle selbst</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="631"/>
        <location filename="../src/core/jobs/copyjob.cpp" line="673"/>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="751"/>
        <source>the copy was left unchanged</source>
        <translation>die Kopie blieb unverändert</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyjob.cpp" line="757"/>
        <location filename="../src/core/jobs/copyjob.cpp" line="760"/>
        <source>the change failed: %1</source>
        <translation>die Änderung ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="452"/>
        <source>no memory for copying</source>
        <translation>kein Speicher zum Kopieren</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="516"/>
        <source>%1: the folder cannot be made</source>
        <translation>%1: der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="689"/>
        <source>%1: cannot read the copy back: %2</source>
        <translation>%1: die Kopie kann nicht zurückgelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="719"/>
        <source>the drive of %1 did not take any data for %2 s (%3)</source>
        <translation>das Laufwerk von %1 hat %2 s lang keine Daten angenommen (%3)</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="720"/>
        <source>the drive of %1 did not give back any data for %2 s (%3)</source>
        <translation>das Laufwerk von %1 hat %2 s lang keine Daten zurückgegeben (%3)</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="770"/>
        <source>the file ended after %1 of %2 bytes</source>
        <translation>die Datei endete nach %1 von %2 Bytes</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="854"/>
        <source>the file changed while it was copied</source>
        <translation>die Datei hat sich während des Kopierens geändert</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="881"/>
        <location filename="../src/core/jobs/copyjob.cpp" line="500"/>
        <source>copy differs from the source</source>
        <translation>die Kopie weicht von der Quelle ab</translation>
    </message>
    <message>
        <location filename="../src/core/io/copier.cpp" line="898"/>
        <source>a file appeared there while the copy was made</source>
        <translation>dort ist während des Kopierens eine Datei erschienen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/offload.cpp" line="188"/>
        <source>%1: cannot be read back for the hash list: %2</source>
        <translation>%1: kann für die Hash-Liste nicht zurückgelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/offload.cpp" line="201"/>
        <source>%1: no hash list written, the one there is damaged: %2</source>
        <translation>%1: keine Hash-Liste geschrieben, die vorhandene ist beschädigt: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/offload.cpp" line="213"/>
        <source>%1: its hash list was not carried over: %2</source>
        <translation>%1: seine Hash-Liste wurde nicht übernommen: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/offload.cpp" line="217"/>
        <source>%1: no hash list written: %2</source>
        <translation>%1: keine Hash-Liste geschrieben: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/offload.cpp" line="268"/>
        <source>%1: the hash list could not be written: %2</source>
        <translation>%1: die Hash-Liste konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/offload.cpp" line="289"/>
        <source>the report could not be written: %1</source>
        <translation>der Bericht konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyworker.cpp" line="125"/>
        <source>%1 ended with exit status %2</source>
        <translation>%1 endete mit dem Status %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/copyworker.cpp" line="126"/>
        <source>%1 stopped abnormally</source>
        <translation>%1 brach ab</translation>
    </message>
</context>
<context>
    <name>k64::Downloadinfo</name>
    <message>
        <location filename="../src/gui/downloadinfo.cpp" line="11"/>
        <source>Download info</source>
        <translation>Download-Info</translation>
    </message>
    <message>
        <location filename="../src/gui/downloadinfo.cpp" line="13"/>
        <source>downloading</source>
        <translation>wird heruntergeladen</translation>
    </message>
</context>
<context>
    <name>k64::FFmpeg</name>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="34"/>
        <source>Something went wrong, please install FFmpeg / FFprobe manually!</source>
        <translation>Etwas ist schiefgegangen, bitte FFmpeg / FFprobe von Hand installieren!</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="53"/>
        <source>refused the address %1: only https addresses are used</source>
        <translation>Adresse %1 abgelehnt: nur https-Adressen werden verwendet</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="103"/>
        <source>the download of %1 bytes is larger than the limit of %2 bytes</source>
        <translation>der Download von %1 Bytes ist größer als die Grenze von %2 Bytes</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="114"/>
        <source>the download is larger than the limit of %1 bytes</source>
        <translation>der Download ist größer als die Grenze von %1 Bytes</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="130"/>
        <source>refused a redirect to the insecure address %1</source>
        <translation>Umleitung auf die unsichere Adresse %1 abgelehnt</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="158"/>
        <source>the connection ended after %1 of %2 bytes</source>
        <translation>die Verbindung endete nach %1 von %2 Bytes</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="168"/>
        <source>downloading FFmpeg: </source>
        <translation>FFmpeg wird geladen: </translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="170"/>
        <source>downloading FFprobe: </source>
        <translation>FFprobe wird geladen: </translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="171"/>
        <source>downloading FFmpeg / FFprobe: </source>
        <translation>FFmpeg / FFprobe wird geladen: </translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="177"/>
        <source>%1 MB received</source>
        <translation>%1 MB empfangen</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="336"/>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="341"/>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="352"/>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="354"/>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="360"/>
        <source>cannot rename %1 to %2</source>
        <translation>%1 kann nicht in %2 umbenannt werden</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="379"/>
        <source>%1 publishes no checksum</source>
        <translation>%1 veröffentlicht keine Prüfsumme</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="392"/>
        <source>no checksum could be read from %1</source>
        <translation>von %1 konnte keine Prüfsumme gelesen werden</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="397"/>
        <source>%1 does not match the checksum published at %2</source>
        <translation>%1 passt nicht zur Prüfsumme, die unter %2 veröffentlicht ist</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="518"/>
        <location filename="../src/core/tools/zipmembers.cpp" line="93"/>
        <source>cannot create the folder</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="581"/>
        <source>%1
No 7-Zip archiver (7za) was found to unpack %2</source>
        <translation>%1
Kein 7-Zip-Packprogramm (7za) gefunden, um %2 zu entpacken</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="585"/>
        <source>%1
%2: cannot create the folder</source>
        <translation>%1
%2: der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../src/core/tools/ffmpeglocator.cpp" line="595"/>
        <source>%1
The archiver could not unpack %2: %3</source>
        <translation>%1
Das Packprogramm konnte %2 nicht entpacken: %3</translation>
    </message>
    <message>
        <location filename="../src/core/tools/templatemovie.cpp" line="29"/>
        <source>cannot make a private temporary folder for the template movie: %1</source>
        <translation>für den Vorlagefilm kann kein privater temporärer Ordner angelegt werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/tools/templatemovie.cpp" line="41"/>
        <source>ffmpeg (%1) could not be started: %2</source>
        <translation>ffmpeg (%1) konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/tools/templatemovie.cpp" line="47"/>
        <source>ffmpeg (%1) did not finish within %2 seconds</source>
        <translation>ffmpeg (%1) ist nicht innerhalb von %2 Sekunden fertig geworden</translation>
    </message>
    <message>
        <location filename="../src/core/tools/templatemovie.cpp" line="52"/>
        <source>ffmpeg said: %1</source>
        <translation>ffmpeg meldete: %1</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="23"/>
        <source>not a readable zip archive: %1</source>
        <translation>kein lesbares ZIP-Archiv: %1</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="79"/>
        <source>the archive holds no member &quot;%1&quot;</source>
        <translation>das Archiv enthält kein Element „%1“</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="86"/>
        <source>refused the member &quot;%1&quot;: its name leads outside the target folder</source>
        <translation>Element „%1“ abgelehnt: sein Name führt aus dem Zielordner hinaus</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="89"/>
        <source>the member &quot;%1&quot; is a folder, not a file</source>
        <translation>das Element „%1“ ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="101"/>
        <source>refused the member &quot;%1&quot;: it is a symbolic link</source>
        <translation>Element „%1“ abgelehnt: es ist ein symbolischer Link</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="103"/>
        <source>refused the member &quot;%1&quot;: %2 bytes is more than the limit of %3</source>
        <translation>Element „%1“ abgelehnt: %2 Bytes sind mehr als die Grenze von %3</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="108"/>
        <location filename="../src/core/tools/zipmembers.cpp" line="129"/>
        <location filename="../src/core/tools/zipmembers.cpp" line="132"/>
        <location filename="../src/core/tools/zipmembers.cpp" line="147"/>
        <source>cannot write: %1</source>
        <translation>kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="113"/>
        <source>cannot read the member &quot;%1&quot;: %2</source>
        <translation>das Element „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="120"/>
        <source>the member &quot;%1&quot; is damaged: %2</source>
        <translation>das Element „%1“ ist beschädigt: %2</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="126"/>
        <source>refused the member &quot;%1&quot;: it unpacks to more than %2 bytes</source>
        <translation>Element „%1“ abgelehnt: es entpackt sich zu mehr als %2 Bytes</translation>
    </message>
    <message>
        <location filename="../src/core/tools/zipmembers.cpp" line="140"/>
        <source>cannot set the permissions</source>
        <translation>die Zugriffsrechte können nicht gesetzt werden</translation>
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
    <name>k64::Generation</name>
    <message>
        <location filename="../src/core/batch/generate.cpp" line="36"/>
        <source>sample position out of range</source>
        <translation>Sample-Position außerhalb des Bereichs</translation>
    </message>
    <message>
        <location filename="../src/core/batch/generate.cpp" line="115"/>
        <source>no duration to run on from</source>
        <translation>keine Dauer, von der aus weitergezählt werden kann</translation>
    </message>
    <message>
        <location filename="../src/core/batch/generate.cpp" line="149"/>
        <location filename="../src/core/batch/generate.cpp" line="154"/>
        <location filename="../src/core/batch/generate.cpp" line="438"/>
        <source>not analysed yet</source>
        <translation>noch nicht analysiert</translation>
    </message>
    <message>
        <location filename="../src/core/batch/generate.cpp" line="173"/>
        <source>%1: the LTC runs at %2 fps, the clip at %3 fps</source>
        <translation>%1: der LTC läuft mit %2 fps, der Clip mit %3 fps</translation>
    </message>
    <message>
        <location filename="../src/core/batch/generate.cpp" line="191"/>
        <source>no duration to subtract from the modification time</source>
        <translation>keine Dauer, die von der Änderungszeit abgezogen werden kann</translation>
    </message>
</context>
<context>
    <name>k64::Images</name>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="46"/>
        <source>the timecode holds fewer than 4 bytes</source>
        <translation>der Timecode hat weniger als 4 Bytes</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="51"/>
        <source>the timecode byte %1 (hexadecimal) is not two decimal digits</source>
        <translation>das Timecode-Byte %1 (hexadezimal) sind keine zwei Dezimalziffern</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="113"/>
        <source>DateTimeDigitized &quot;%1&quot; is not a date and a time</source>
        <translation>DateTimeDigitized „%1“ ist kein Datum mit Uhrzeit</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="120"/>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="305"/>
        <source>TimeCodes is not stored as bytes</source>
        <translation>TimeCodes ist nicht als Bytes gespeichert</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="122"/>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="307"/>
        <source>TimeCodes holds %1 bytes, fewer than a time address</source>
        <translation>TimeCodes hat %1 Bytes, weniger als eine Zeitadresse</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="129"/>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="340"/>
        <source>FrameRate is not a rational number</source>
        <translation>FrameRate ist keine rationale Zahl</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="141"/>
        <source>not an ARRI frame: it does not start with the mark &quot;ARRI&quot;</source>
        <translation>kein ARRI-Bild: es beginnt nicht mit der Kennung „ARRI“</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="144"/>
        <source>not an ARRI frame: its header size %1 is not between %2 bytes and the file&apos;s %3</source>
        <translation>kein ARRI-Bild: seine Kopfgröße %1 liegt nicht zwischen %2 Bytes und den %3 der Datei</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="187"/>
        <source>the reel name bytes at offset %1 are not UTF-8 text</source>
        <translation>die Reelnamen-Bytes bei Offset %1 sind kein UTF-8-Text</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="207"/>
        <source>the folder cannot be listed</source>
        <translation>der Ordner kann nicht aufgelistet werden</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="220"/>
        <source>no frames ending in %1 in its folder</source>
        <translation>keine Bilder mit der Endung %1 in seinem Ordner</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="232"/>
        <source>timecode %1 at frame rate %2: %3</source>
        <translation>Timecode %1 bei Bildrate %2: %3</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="235"/>
        <source>the frame rate %1 gives no usable duration</source>
        <translation>die Bildrate %1 ergibt keine brauchbare Dauer</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="303"/>
        <source>the frame has no TimeCodes tag to hold a timecode, and none is added</source>
        <translation>das Bild hat kein TimeCodes-Tag für einen Timecode, und es wird keines hinzugefügt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="315"/>
        <source>ReelName is not stored as text</source>
        <translation>ReelName ist nicht als Text gespeichert</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="332"/>
        <source>too large to append a reel name to</source>
        <translation>zu groß, um einen Reelnamen anzuhängen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="381"/>
        <source>the new timecode %1 at frame rate %2: %3</source>
        <translation>der neue Timecode %1 bei Bildrate %2: %3</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="398"/>
        <source>%1; no frame of the sequence was changed</source>
        <translation>%1; kein Bild der Sequenz wurde geändert</translation>
    </message>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="412"/>
        <source>%1; frame %2 of %3 cannot be changed, so no frame of the sequence was changed</source>
        <translation>%1; Bild %2 von %3 kann nicht geändert werden, daher wurde kein Bild der Sequenz geändert</translation>
    </message>
    <message>
        <location filename="../src/core/formats/tiff/tiffreader.cpp" line="135"/>
        <source>too short for a TIFF header</source>
        <translation>zu kurz für einen TIFF-Kopf</translation>
    </message>
    <message>
        <location filename="../src/core/formats/tiff/tiffreader.cpp" line="142"/>
        <source>not a TIFF file (no II or MM byte-order mark)</source>
        <translation>keine TIFF-Datei (keine Byte-Reihenfolge-Kennung II oder MM)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/tiff/tiffreader.cpp" line="146"/>
        <source>BigTIFF files are not supported</source>
        <translation>BigTIFF-Dateien werden nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/tiff/tiffreader.cpp" line="148"/>
        <source>not a TIFF file (version %1 instead of 42)</source>
        <translation>keine TIFF-Datei (Version %1 statt 42)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/tiff/tiffreader.cpp" line="159"/>
        <source>the directory at offset %1 is reached twice</source>
        <translation>das Verzeichnis bei Offset %1 wird zweimal erreicht</translation>
    </message>
    <message>
        <location filename="../src/core/formats/tiff/tiffreader.cpp" line="161"/>
        <source>more than %1 directories</source>
        <translation>mehr als %1 Verzeichnisse</translation>
    </message>
    <message>
        <location filename="../src/core/formats/tiff/tiffreader.cpp" line="183"/>
        <source>the value of tag 0x%1 (%2 bytes at offset %3) lies past the end of the file</source>
        <translation>der Wert von Tag 0x%1 (%2 Bytes bei Offset %3) liegt hinter dem Dateiende</translation>
    </message>
</context>
<context>
    <name>k64::JobProgressDialog</name>
    <message>
        <location filename="../src/gui/jobprogressdialog.cpp" line="39"/>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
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
        <location filename="../src/core/jobs/batchjobs.cpp" line="176"/>
        <source>You are going to change %1 files in place.
Change them now?</source>
        <translation>Sie ändern gleich %1 Dateien an Ort und Stelle.
Jetzt ändern?</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="149"/>
        <location filename="../src/core/jobs/batchjobs.cpp" line="178"/>
        <source>aborted change</source>
        <translation>Änderung abgebrochen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="37"/>
        <source>left as it was (see the warning before)</source>
        <translation>unverändert gelassen (siehe die Warnung davor)</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="109"/>
        <source>These clips could not be analysed and cannot be changed; remove them from the list first:
%1</source>
        <translation>Diese Clips konnten nicht analysiert werden und können nicht geändert werden; zuerst aus der Liste entfernen:
%1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="116"/>
        <source>Still analyzing some files, please wait a few seconds and try again</source>
        <translation>Einige Dateien werden noch untersucht; bitte einige Sekunden warten und erneut versuchen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="127"/>
        <location filename="../src/core/jobs/batchjobs.cpp" line="132"/>
        <source>No change was made:
%1</source>
        <translation>Es wurde nichts geändert:
%1</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="144"/>
        <source>You are going to copy %1 clips to %2 folders and change the copies in %3 of them; the clips themselves stay as they are.
Do you know what you are doing?</source>
        <translation>Sie kopieren %1 Clips in %2 Ordner und ändern die Kopien in %3 davon; die Clips selbst bleiben, wie sie sind.
Fortfahren?</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="184"/>
        <source>Do It finished.</source>
        <translation>Ausführen beendet.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="215"/>
        <source>Changing %1 failed:
%2

The clips before it are changed, the clips after it are untouched.</source>
        <translation>Das Ändern von %1 ist fehlgeschlagen:
%2

Die Clips davor sind geändert, die Clips danach unberührt.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="240"/>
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
        <location filename="../src/core/jobs/batchjobs.cpp" line="104"/>
        <location filename="../src/core/jobs/batchjobs.cpp" line="292"/>
        <location filename="../src/core/jobs/watch.cpp" line="468"/>
        <source>nothing to do yet...</source>
        <translation>noch nichts zu tun …</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/batchjobs.cpp" line="296"/>
        <location filename="../src/core/jobs/undojob.cpp" line="419"/>
        <source>Revert finished.</source>
        <translation>Zurücksetzen beendet.</translation>
    </message>
</context>
<context>
    <name>k64::Ltc</name>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="149"/>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="309"/>
        <source>the sound is silent</source>
        <translation>der Ton ist stumm</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="155"/>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="311"/>
        <source>the LTC runs backwards</source>
        <translation>der LTC läuft rückwärts</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="194"/>
        <source>the LTC counts frame %1 at a rate of %2 frames a second</source>
        <translation>der LTC zählt Bild %1 bei %2 Bildern pro Sekunde</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="204"/>
        <source>the LTC runs at %1 frames a second, which no timecode rate matches</source>
        <translation>der LTC läuft mit %1 Bildern pro Sekunde, was zu keiner Timecode-Rate passt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="263"/>
        <source>no LTC found in %1</source>
        <translation>kein LTC gefunden in %1</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="264"/>
        <source>no LTC found in %1: %2</source>
        <translation>kein LTC gefunden in %1: %2</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="271"/>
        <source>%1 at %2 fps on channel %3 (confidence %4)</source>
        <translation>%1 bei %2 fps auf Kanal %3 (Sicherheit %4)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="281"/>
        <source>the sound cannot carry LTC</source>
        <translation>der Ton kann keinen LTC tragen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="286"/>
        <source>the sound is too short to hold %1 frames of LTC</source>
        <translation>der Ton ist zu kurz für %1 Bilder LTC</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="341"/>
        <source>the sound could not be decoded: %1</source>
        <translation>der Ton konnte nicht dekodiert werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="349"/>
        <source>ffmpeg could not decode the sound: %1</source>
        <translation>ffmpeg konnte den Ton nicht dekodieren: %1</translation>
    </message>
    <message>
        <location filename="../src/core/clips/ltcsource.cpp" line="20"/>
        <location filename="../src/core/formats/ltc/ltcreader.cpp" line="346"/>
        <source>the clip has no sound track</source>
        <translation>der Clip hat keine Tonspur</translation>
    </message>
</context>
<context>
    <name>k64::Mediaparser</name>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="33"/>
        <location filename="../src/core/clips/reading.cpp" line="156"/>
        <source>Analyzing %1</source>
        <translation>%1 wird analysiert</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="66"/>
        <source>Could not analyse %1: %2</source>
        <translation>%1 konnte nicht analysiert werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="76"/>
        <source>the output of %1 is far too long to be a probe result</source>
        <translation>die Ausgabe von %1 ist viel zu lang für ein Analyseergebnis</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="81"/>
        <source>%1 printed nothing (it crashed)</source>
        <translation>%1 gab nichts aus (es stürzte ab)</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="82"/>
        <source>%1 printed nothing (it exited with status %2)</source>
        <translation>%1 gab nichts aus (es endete mit dem Status %2)</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="93"/>
        <source>the output of %1 is not JSON</source>
        <translation>die Ausgabe von %1 ist kein JSON</translation>
    </message>
    <message>
        <location filename="../src/core/clips/mediaparser_probe.cpp" line="102"/>
        <source>unexpected output of %1: %2</source>
        <translation>unerwartete Ausgabe von %1: %2</translation>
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
    <name>k64::Mxf</name>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="94"/>
        <source>%1:%2:%3:%4 is no time address at %5 fps</source>
        <translation>%1:%2:%3:%4 ist bei %5 fps keine Zeitadresse</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="100"/>
        <source>%1:%2:00;%3 is a number drop-frame counting skips</source>
        <translation>%1:%2:00;%3 ist eine Nummer, die Drop-Frame-Zählung überspringt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="149"/>
        <source>its digits are no decimal digits</source>
        <translation>seine Ziffern sind keine Dezimalziffern</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="186"/>
        <source>its marker bit is not set</source>
        <translation>sein Markierungsbit ist nicht gesetzt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="210"/>
        <source>the essence timecodes cannot be counted at a timecode base of %1</source>
        <translation>die Essenz-Timecodes lassen sich bei einer Timecode-Basis von %1 nicht zählen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="236"/>
        <source>the KLV at offset %1 is cut by the end of the file</source>
        <translation>das KLV bei Offset %1 wird vom Dateiende abgeschnitten</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="239"/>
        <source>no KLV key at offset %1</source>
        <translation>kein KLV-Schlüssel bei Offset %1</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="246"/>
        <source>the KLV at offset %1 has a length of %2 bytes; at most 8 can be read</source>
        <translation>das KLV bei Offset %1 hat eine Längenangabe von %2 Bytes; höchstens 8 können gelesen werden</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="248"/>
        <source>the length of the KLV at offset %1 is cut by the end of the file</source>
        <translation>die Länge des KLV bei Offset %1 wird vom Dateiende abgeschnitten</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="256"/>
        <source>the KLV at offset %1 declares %2 bytes, past the end of the file (%3 bytes)</source>
        <translation>das KLV bei Offset %1 gibt %2 Bytes an, über das Dateiende hinaus (%3 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="265"/>
        <source>the system item at offset %1 has %2 bytes, too few for its time stamp</source>
        <translation>das System-Item bei Offset %1 hat %2 Bytes, zu wenig für seinen Zeitstempel</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="271"/>
        <source>the system item at offset %1 counts at %2 fps, the timecode track at %3</source>
        <translation>das System-Item bei Offset %1 zählt mit %2 fps, die Timecode-Spur mit %3</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="274"/>
        <source>the system item at offset %1 counts above 60 fps</source>
        <translation>das System-Item bei Offset %1 zählt über 60 fps</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="287"/>
        <source>a GOP start code is split between the picture element before offset %1 and the one there</source>
        <translation>ein GOP-Startcode ist zwischen dem Bildelement vor Offset %1 und dem dortigen geteilt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="313"/>
        <source>the GOP header at offset %1 is cut by the end of its picture element</source>
        <translation>der GOP-Kopf bei Offset %1 wird vom Ende seines Bildelements abgeschnitten</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="340"/>
        <source>the GOP header at offset %1 cannot count %2 pictures a second</source>
        <translation>der GOP-Kopf bei Offset %1 kann keine %2 Bilder pro Sekunde zählen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="350"/>
        <source>it is marked drop-frame at %1 fps</source>
        <translation>er ist bei %1 fps als Drop-Frame markiert</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="355"/>
        <source>the system item timecode at offset %1 cannot be read: %2</source>
        <translation>der Timecode des System Item bei Offset %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfessence.cpp" line="356"/>
        <source>the GOP header timecode at offset %1 cannot be read: %2</source>
        <translation>der Timecode des GOP-Headers bei Offset %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="135"/>
        <source>KLV at offset %1 has an invalid BER length (first byte 0x%2)</source>
        <translation>KLV bei Offset %1 hat eine ungültige BER-Länge (erstes Byte 0x%2)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="146"/>
        <source>KLV at offset %1 declares %2 bytes, past the end of the file (%3 bytes)</source>
        <translation>KLV bei Offset %1 gibt %2 Bytes an, über das Dateiende hinaus (%3 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="157"/>
        <source>the partition pack at offset %1 is too short (%2 bytes)</source>
        <translation>das Partition Pack bei Offset %1 ist zu kurz (%2 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="170"/>
        <source>not an MXF file (too short)</source>
        <translation>keine MXF-Datei (zu kurz)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="188"/>
        <source>not an MXF file (no header partition pack in its first %1 bytes)</source>
        <translation>keine MXF-Datei (kein Header Partition Pack in den ersten %1 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="200"/>
        <source>the header partition names a footer partition at offset %1, but there is none (the file may be truncated)</source>
        <translation>die Header-Partition nennt eine Footer-Partition bei Offset %1, doch dort ist keine (die Datei ist womöglich abgeschnitten)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="224"/>
        <source>the random index pack at offset %1 does not end the file</source>
        <translation>das Random Index Pack bei Offset %1 steht nicht am Dateiende</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="241"/>
        <source>the header partition holds no header metadata</source>
        <translation>die Header-Partition enthält keine Header-Metadaten</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="252"/>
        <source>the partition at offset %1 has no primer pack where its metadata starts (offset %2)</source>
        <translation>die Partition bei Offset %1 hat kein Primer Pack am Beginn ihrer Metadaten (Offset %2)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="256"/>
        <source>the metadata at offset %1 declares %2 bytes, past the end of the file (%3 bytes)</source>
        <translation>die Metadaten bei Offset %1 geben %2 Bytes an, über das Dateiende hinaus (%3 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="262"/>
        <source>the primer pack at offset %1 is too short</source>
        <translation>das Primer Pack bei Offset %1 ist zu kurz</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="266"/>
        <source>the primer pack at offset %1 is malformed (%2 items of %3 bytes in %4 bytes)</source>
        <translation>das Primer Pack bei Offset %1 ist fehlerhaft (%2 Einträge zu %3 Bytes in %4 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="324"/>
        <source>the primer pack at offset %1 maps no local tag to the %2 property of the timecode components</source>
        <translation>das Primer Pack bei Offset %1 ordnet der Eigenschaft %2 der Timecode-Komponenten kein lokales Tag zu</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="391"/>
        <source>the timecode component at offset %1 holds its %2 twice</source>
        <translation>die Timecode-Komponente bei Offset %1 enthält ihr %2 zweimal</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="395"/>
        <source>the timecode component at offset %1 ends inside a property</source>
        <translation>die Timecode-Komponente bei Offset %1 endet mitten in einer Eigenschaft</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="400"/>
        <source>a property of the timecode component at offset %1 runs past the end of the set</source>
        <translation>eine Eigenschaft der Timecode-Komponente bei Offset %1 reicht über das Ende des Sets hinaus</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="404"/>
        <source>the Start Timecode at offset %1 has %2 bytes instead of 8</source>
        <translation>der Start Timecode bei Offset %1 hat %2 Bytes statt 8</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxfreader.cpp" line="410"/>
        <source>the Drop Frame flag at offset %1 has %2 bytes instead of 1</source>
        <translation>das Drop-Frame-Kennzeichen bei Offset %1 hat %2 Bytes statt 1</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxftimecode.cpp" line="88"/>
        <source>cannot write the timecode %1 at the frame rate %2: %3</source>
        <translation>der Timecode %1 kann bei der Bildrate %2 nicht geschrieben werden: %3</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxftimecode.cpp" line="92"/>
        <source>cannot write the negative timecode %1</source>
        <translation>der negative Timecode %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxftimecode.cpp" line="121"/>
        <source>no Start Timecode lies at offset %1 any more; load the clip again</source>
        <translation>bei Offset %1 liegt kein Start Timecode mehr; laden Sie den Clip neu</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxftimecode.cpp" line="124"/>
        <source>no Drop Frame flag lies at offset %1 any more; load the clip again</source>
        <translation>bei Offset %1 liegt kein Drop-Frame-Kennzeichen mehr; laden Sie den Clip neu</translation>
    </message>
    <message>
        <location filename="../src/core/formats/mxf/mxftimecode.cpp" line="136"/>
        <source>%1; nothing was changed. To change the start timecode alone, leave the essence timecodes (--essence-tc off)</source>
        <translation>%1; nichts wurde geändert. Um nur den Start-Timecode zu ändern, lassen Sie die Essenz-Timecodes aus (--essence-tc off)</translation>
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
    <name>k64::Prefs</name>
    <message>
        <location filename="../src/core/prefs/prefs.cpp" line="225"/>
        <location filename="../src/core/prefs/prefs.cpp" line="229"/>
        <source>cannot write the preferences: </source>
        <translation>die Einstellungen können nicht geschrieben werden: </translation>
    </message>
</context>
<context>
    <name>k64::QuickTime</name>
    <message>
        <location filename="../src/core/formats/quicktime/atomtree.cpp" line="112"/>
        <source>the movie has no %1 atom</source>
        <translation>der Film hat kein %1-Atom</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/atomtree.cpp" line="113"/>
        <source>%1 has no %2 atom</source>
        <translation>%1 hat kein %2-Atom</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/atomtree.cpp" line="202"/>
        <source>atoms are nested more than %1 levels deep</source>
        <translation>Atome sind mehr als %1 Ebenen tief verschachtelt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/atomtree.cpp" line="225"/>
        <source>the atom at offset %1 declares an impossible size (%2 bytes)</source>
        <translation>das Atom bei Offset %1 gibt eine unmögliche Größe an (%2 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/atomtree.cpp" line="243"/>
        <source>more than %1 atoms; this is not a movie</source>
        <translation>mehr als %1 Atome; das ist kein Film</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/atomtree.cpp" line="270"/>
        <source>too short for an atom header (%1 bytes)</source>
        <translation>zu kurz für einen Atom-Kopf (%1 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/atomtree.cpp" line="277"/>
        <source>no readable file type at offset 8 or 12</source>
        <translation>kein lesbarer Dateityp bei Offset 8 oder 12</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/boxtree.cpp" line="170"/>
        <source>the %1 header is empty</source>
        <translation>der %1-Kopf ist leer</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/boxtree.cpp" line="189"/>
        <source>the %1 header is too short (%2 bytes)</source>
        <translation>der %1-Kopf ist zu kurz (%2 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/boxtree.cpp" line="207"/>
        <source>an atom of %1 bytes is too short for its header</source>
        <translation>ein Atom von %1 Bytes ist zu kurz für seinen Kopf</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/boxtree.cpp" line="212"/>
        <source>an atom&apos;s 64-bit size is cut off</source>
        <translation>die 64-Bit-Größe eines Atoms ist abgeschnitten</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/boxtree.cpp" line="219"/>
        <source>the atom %1 states %2 bytes but holds %3</source>
        <translation>das Atom %1 gibt %2 Bytes an, enthält aber %3</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtanalysis.cpp" line="17"/>
        <source>%1 out of range (%2)</source>
        <translation>%1 außerhalb des Bereichs (%2)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtanalysis.cpp" line="125"/>
        <source>the file has no movie atom (moov)</source>
        <translation>die Datei hat kein Movie-Atom (moov)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtanalysis.cpp" line="127"/>
        <source>the movie atom has no movie header (mvhd)</source>
        <translation>das Movie-Atom hat keinen Movie-Header (mvhd)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtanalysis.cpp" line="168"/>
        <source>the video sample description of %1 has no readable format</source>
        <translation>die Video-Sample-Beschreibung von %1 hat kein lesbares Format</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="94"/>
        <source>a track has no track header (tkhd)</source>
        <translation>eine Spur hat keinen Track-Header (tkhd)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="282"/>
        <source>%1 has no sample table</source>
        <translation>%1 hat keine Sample-Tabelle</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="291"/>
        <source>%1 states a media time that one sample cannot span (%2)</source>
        <translation>%1 gibt eine Medienzeit an, die ein Sample nicht umfassen kann (%2)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="343"/>
        <source>fragmented movie: not supported</source>
        <translation>fragmentierter Film: nicht unterstützt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="345"/>
        <source>the movie atom claims %1 bytes, more than any movie header holds</source>
        <translation>das Movie-Atom gibt %1 Bytes an, mehr als ein Movie-Header je enthält</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="348"/>
        <source>the atom %1 runs past the end of the movie atom</source>
        <translation>das Atom %1 reicht über das Ende des Movie-Atoms hinaus</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="367"/>
        <source>%1: each of the movie&apos;s %2 timecode tracks counts the new start at its own rate, not at %3</source>
        <translation>%1: jede der %2 Timecode-Spuren des Films zählt den neuen Start in ihrer eigenen Rate, nicht in %3</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="382"/>
        <source>the children of the movie atom do not add up to its size</source>
        <translation>die Kinder des Movie-Atoms ergeben nicht seine Größe</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="399"/>
        <source>the data after the last atom (from byte %1) holds media that the tracks point to (a chunk at byte %2), so it cannot be cut; nothing was changed</source>
        <translation>die Daten nach dem letzten Atom (ab Byte %1) enthalten Medien, auf die die Spuren zeigen (ein Chunk bei Byte %2), daher können sie nicht abgeschnitten werden; nichts wurde geändert</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="406"/>
        <source>the media atom at byte %1 runs to the end of the file and is larger than 4 GiB, so its size cannot be written in place to make room after it</source>
        <translation>das Medien-Atom bei Byte %1 reicht bis zum Dateiende und ist größer als 4 GiB, daher kann seine Größe nicht an Ort und Stelle geschrieben werden, um dahinter Platz zu schaffen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="424"/>
        <source>the timecode track %1 has no sample description</source>
        <translation>die Timecode-Spur %1 hat keine Sample-Beschreibung</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="475"/>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="248"/>
        <source>the movie has no movie header (mvhd)</source>
        <translation>der Film hat keinen Movie-Header (mvhd)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="505"/>
        <source>the movie header has no timescale</source>
        <translation>der Movie-Header hat keine Zeitskala</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="538"/>
        <source>a track&apos;s chunk at byte %1 lies outside the media of the file (%2 bytes); nothing was changed</source>
        <translation>ein Chunk einer Spur bei Byte %1 liegt außerhalb der Medien der Datei (%2 Bytes); nichts wurde geändert</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="554"/>
        <source>%1 timecode tracks were read, but %2 found in the movie</source>
        <translation>%1 Timecode-Spuren wurden gelesen, aber %2 im Film gefunden</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="563"/>
        <source>the new movie atom would be larger than 4 GiB</source>
        <translation>das neue Movie-Atom wäre größer als 4 GiB</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="597"/>
        <source>another movie atom comes first</source>
        <translation>ein anderes Movie-Atom steht davor</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/qtrewrite.cpp" line="599"/>
        <source>the changed movie would not read back (%1); nothing was written</source>
        <translation>der geänderte Film ließe sich nicht zurücklesen (%1); nichts wurde geschrieben</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/revert.cpp" line="65"/>
        <source>the backup movie or the current movie is missing</source>
        <translation>der gesicherte oder der aktuelle Film fehlt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/revert.cpp" line="78"/>
        <source>its media moved since the change (another program rewrote the movie), so the kept backup movie no longer points at it</source>
        <translation>seine Medien wurden seit der Änderung verschoben (ein anderes Programm hat den Film neu geschrieben), daher zeigt der gesicherte Film nicht mehr darauf</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/revert.cpp" line="84"/>
        <source>the kept backup movie points past the end of the file (byte %1)</source>
        <translation>der gesicherte Film zeigt hinter das Dateiende (Byte %1)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/revert.cpp" line="87"/>
        <source>the kept backup movie shares no track with the movie now in the file</source>
        <translation>der gesicherte Film hat keine Spur mit dem jetzigen Film der Datei gemeinsam</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="49"/>
        <source>the custom speed %1 is too large</source>
        <translation>die eigene Geschwindigkeit %1 ist zu groß</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="57"/>
        <source>the custom speed %1 gives a timescale of %2, which does not fit in 32 bits</source>
        <translation>die eigene Geschwindigkeit %1 ergibt eine Zeitskala von %2, die nicht in 32 Bit passt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="147"/>
        <source>a video track has no readable time-to-sample table or media header</source>
        <translation>eine Videospur hat keine lesbare Time-to-Sample-Tabelle oder keinen Media-Header</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="157"/>
        <source>a speed change needs a video track, and the movie has none</source>
        <translation>eine Geschwindigkeitsänderung braucht eine Videospur, und der Film hat keine</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="159"/>
        <source>the video track&apos;s frames have no duration</source>
        <translation>die Bilder der Videospur haben keine Dauer</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="162"/>
        <source>at the new speed the movie would last %1 units of 1/%2 s, which does not fit in its 32-bit duration fields; choose a higher speed</source>
        <translation>bei der neuen Geschwindigkeit dauerte der Film %1 Einheiten von 1/%2 s, was nicht in seine 32-Bit-Dauerfelder passt; wählen Sie eine höhere Geschwindigkeit</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="198"/>
        <source>a track has no track or media header, so it cannot be retimed</source>
        <translation>eine Spur hat keinen Track- oder Media-Header, daher kann ihr Zeitmaß nicht geändert werden</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="205"/>
        <source>a video track has no time-to-sample entry</source>
        <translation>eine Videospur hat keinen Time-to-Sample-Eintrag</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="212"/>
        <source>at the new speed a %1 track&apos;s timescale (%2) would not fit its field</source>
        <translation>bei der neuen Geschwindigkeit passte die Zeitskala einer %1-Spur (%2) nicht in ihr Feld</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="216"/>
        <source>at the new speed a %1 track would last longer than its 32-bit duration holds</source>
        <translation>bei der neuen Geschwindigkeit dauerte eine %1-Spur länger, als ihre 32-Bit-Dauer fasst</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="235"/>
        <source>at the new speed the sound rate (%1 Hz) no longer fits its sample description</source>
        <translation>bei der neuen Geschwindigkeit passt die Tonrate (%1 Hz) nicht mehr in ihre Sample-Beschreibung</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/speedcolour.cpp" line="244"/>
        <source>at the new speed the movie would last longer than its 32-bit duration holds</source>
        <translation>bei der neuen Geschwindigkeit dauerte der Film länger, als seine 32-Bit-Dauer fasst</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="52"/>
        <source>the timecode track&apos;s %1 (%2) does not fit in 32 bits</source>
        <translation>%1 der Timecode-Spur (%2) passt nicht in 32 Bit</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="70"/>
        <source>the frame rate &quot;%1&quot; cannot carry a timecode: %2</source>
        <translation>die Bildrate „%1“ kann keinen Timecode tragen: %2</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="85"/>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="93"/>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="102"/>
        <source>not a rate</source>
        <translation>keine Rate</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="95"/>
        <source>far above %1 fps</source>
        <translation>weit über %1 fps</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="107"/>
        <source>below one frame per second</source>
        <translation>unter einem Bild pro Sekunde</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="109"/>
        <source>above %1 fps, which points to a damaged sample table; give the frame rate (-fps on the command line)</source>
        <translation>über %1 fps, was auf eine beschädigte Sample-Tabelle hinweist; geben Sie die Bildrate an (-fps auf der Kommandozeile)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="112"/>
        <source>drop-frame timecode exists only at 29.97 and 59.94 fps</source>
        <translation>Drop-Frame-Timecode gibt es nur bei 29,97 und 59,94 fps</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="126"/>
        <source>the timecode %1 cannot be counted at the frame rate &quot;%2&quot;: %3</source>
        <translation>der Timecode %1 lässt sich bei der Bildrate „%2“ nicht zählen: %3</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="131"/>
        <source>not a timecode of the form HH:MM:SS:FF</source>
        <translation>kein Timecode der Form HH:MM:SS:FF</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="134"/>
        <source>hours must be below 24</source>
        <translation>Stunden müssen unter 24 liegen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="136"/>
        <source>minutes must be below 60</source>
        <translation>Minuten müssen unter 60 liegen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="138"/>
        <source>seconds must be below 60</source>
        <translation>Sekunden müssen unter 60 liegen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="140"/>
        <source>frames must be below %1</source>
        <translation>Bilder müssen unter %1 liegen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="143"/>
        <source>drop-frame timecode skips frames 00 to %1 at the start of every minute but every tenth</source>
        <translation>Drop-Frame-Timecode überspringt die Bilder 00 bis %1 am Anfang jeder Minute außer jeder zehnten</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="153"/>
        <source>%1: the timecode %2 was typed as drop-frame, but %3 counts non-drop-frame: written as %4</source>
        <translation>%1: der Timecode %2 wurde als Drop-Frame eingegeben, aber %3 zählt Non-Drop-Frame: geschrieben als %4</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="154"/>
        <source>%1: the timecode %2 was typed as non-drop-frame, but %3 counts drop-frame: written as %4</source>
        <translation>%1: der Timecode %2 wurde als Non-Drop-Frame eingegeben, aber %3 zählt Drop-Frame: geschrieben als %4</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="162"/>
        <source>a timecode track states no rate (timescale %1, frame duration %2)</source>
        <translation>eine Timecode-Spur gibt keine Rate an (Zeitskala %1, Bilddauer %2)</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="180"/>
        <source>a timecode track counts %1 frames a second at a rate of %2, which no reader labels alike</source>
        <translation>eine Timecode-Spur zählt %1 Bilder pro Sekunde bei einer Rate von %2, was kein Leseprogramm gleich bezeichnet</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="208"/>
        <source>%1: %2 counts %3 frames a second drop-frame: %4 written there as %5</source>
        <translation>%1: %2 zählt %3 Bilder pro Sekunde Drop-Frame: %4 dort geschrieben als %5</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="209"/>
        <source>%1: %2 counts %3 frames a second non-drop-frame: %4 written there as %5</source>
        <translation>%1: %2 zählt %3 Bilder pro Sekunde Non-Drop-Frame: %4 dort geschrieben als %5</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="231"/>
        <source>the reel name cannot be written into the timecode track: %1</source>
        <translation>der Reelname kann nicht in die Timecode-Spur geschrieben werden: %1</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="236"/>
        <source>its sample entry is too short</source>
        <translation>ihr Sample-Eintrag ist zu kurz</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="238"/>
        <source>it has %1 sample entries</source>
        <translation>sie hat %1 Sample-Einträge</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="240"/>
        <source>its sample entry is not one timecode entry filling the table</source>
        <translation>ihr Sample-Eintrag ist nicht ein einzelner Timecode-Eintrag, der die Tabelle füllt</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="254"/>
        <source>its sample entry holds bytes that are no atoms</source>
        <translation>ihr Sample-Eintrag enthält Bytes, die keine Atome sind</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="257"/>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="306"/>
        <source>the reel name is longer than a timecode track can hold</source>
        <translation>der Reelname ist länger, als eine Timecode-Spur fassen kann</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtrack.cpp" line="275"/>
        <source>internal: the timecode track&apos;s timescale %1 does not count whole frames at %2</source>
        <translation>intern: die Zeitskala %1 der Timecode-Spur zählt bei %2 keine ganzen Bilder</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtracks.cpp" line="37"/>
        <source>it has no timecode sample entry</source>
        <translation>sie hat keinen Timecode-Sample-Eintrag</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtracks.cpp" line="43"/>
        <source>it has no single timecode sample entry</source>
        <translation>sie hat nicht genau einen Timecode-Sample-Eintrag</translation>
    </message>
    <message>
        <location filename="../src/core/formats/quicktime/tmcdtracks.cpp" line="136"/>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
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
    <name>k64::Sequence</name>
    <message>
        <location filename="../src/core/formats/sequence/imagesequence.cpp" line="279"/>
        <source>%1: the ARRI frame rate %2 is none of 23.976, 24, 25, 29.97 and 30; the sequence is read at %3</source>
        <translation>%1: die ARRI-Bildrate %2 ist keine von 23,976, 24, 25, 29,97 und 30; die Sequenz wird mit %3 gelesen</translation>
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
    <name>k64::Timecode</name>
    <message>
        <location filename="../src/core/timecode/checkedmath.h" line="16"/>
        <location filename="../src/core/timecode/checkedmath.h" line="24"/>
        <location filename="../src/core/timecode/timecode.cpp" line="247"/>
        <source>timecode arithmetic out of range</source>
        <translation>Timecode-Rechnung außerhalb des Bereichs</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/dropframe.cpp" line="33"/>
        <location filename="../src/core/timecode/exacttime.cpp" line="64"/>
        <source>no frame rate</source>
        <translation>keine Bildrate</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/dropframe.cpp" line="35"/>
        <source>a negative frame count has no label</source>
        <translation>eine negative Bildzahl hat keinen Timecode</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/exacttime.cpp" line="12"/>
        <source>time out of range</source>
        <translation>Zeit außerhalb des Bereichs</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/exacttime.cpp" line="79"/>
        <source>time with a zero denominator</source>
        <translation>Zeit mit dem Nenner null</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/exacttime.cpp" line="108"/>
        <location filename="../src/core/timecode/exacttime.cpp" line="176"/>
        <location filename="../src/core/timecode/exacttime.cpp" line="183"/>
        <location filename="../src/core/timecode/timecode.cpp" line="46"/>
        <source>sample rate must be positive</source>
        <translation>die Abtastrate muss positiv sein</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/exacttime.cpp" line="140"/>
        <source>clip length out of range</source>
        <translation>Cliplänge außerhalb des Bereichs</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/timecode.cpp" line="22"/>
        <source>value out of range for a timecode</source>
        <translation>Wert außerhalb des Bereichs eines Timecodes</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/timecode.cpp" line="74"/>
        <location filename="../src/core/timecode/timecode.cpp" line="77"/>
        <location filename="../src/core/timecode/timecode.cpp" line="100"/>
        <source>bad frame rate: %1</source>
        <translation>ungültige Bildrate: %1</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/timecode.cpp" line="102"/>
        <source>frame rate out of range: %1</source>
        <translation>Bildrate außerhalb des Bereichs: %1</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/timecode.cpp" line="105"/>
        <source>frame rate must be at least 1: %1</source>
        <translation>die Bildrate muss mindestens 1 sein: %1</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/timecode.cpp" line="128"/>
        <location filename="../src/core/timecode/timecode.cpp" line="136"/>
        <location filename="../src/core/timecode/timecode.cpp" line="150"/>
        <source>not a timecode: %1</source>
        <translation>kein Timecode: %1</translation>
    </message>
    <message>
        <location filename="../src/core/timecode/timecode.cpp" line="215"/>
        <source>sample position out of range</source>
        <translation>Sample-Position außerhalb des Bereichs</translation>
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
    <name>k64::Tools</name>
    <message>
        <location filename="../src/core/tools/childprocess.cpp" line="35"/>
        <location filename="../src/core/tools/childprocess.cpp" line="62"/>
        <source>cannot start %1: %2</source>
        <translation>%1 kann nicht gestartet werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/tools/childprocess.cpp" line="69"/>
        <source>%1 did not finish within %2 seconds</source>
        <translation>%1 wurde nicht innerhalb von %2 Sekunden fertig</translation>
    </message>
</context>
<context>
    <name>k64::Undo</name>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="135"/>
        <source>%1 bytes were added since (another program wrote to it)</source>
        <translation>seitdem kamen %1 Bytes hinzu (ein anderes Programm hat in die Datei geschrieben)</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="137"/>
        <source>it is %1 bytes shorter than the change left it (cut or rewritten since)</source>
        <translation>sie ist %1 Bytes kürzer, als die Änderung sie hinterließ (seitdem gekürzt oder neu geschrieben)</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="669"/>
        <source>cannot create the folder of undo records</source>
        <translation>der Ordner der Rückgängig-Einträge kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="675"/>
        <source>cannot open the undo record: </source>
        <translation>der Rückgängig-Eintrag kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="692"/>
        <source>cannot write the undo record: </source>
        <translation>der Rückgängig-Eintrag kann nicht geschrieben werden: </translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="700"/>
        <source>cannot sync the undo record: </source>
        <translation>der Rückgängig-Eintrag kann nicht auf die Platte gebracht werden: </translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="747"/>
        <source>cannot identify the file for its undo record</source>
        <translation>die Datei kann für ihren Rückgängig-Eintrag nicht identifiziert werden</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="757"/>
        <source>%1 (%2); nothing was changed</source>
        <translation>%1 (%2); nichts wurde geändert</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="801"/>
        <source>%1 (%2); the name was kept</source>
        <translation>%1 (%2); der Name blieb</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undo.cpp" line="139"/>
        <location filename="../src/core/jobs/undojob.cpp" line="126"/>
        <source>changed since by something else</source>
        <translation>seitdem von etwas anderem geändert</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="71"/>
        <source>frame %1 of %2</source>
        <translation>Bild %1 von %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="151"/>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="191"/>
        <source>%1; left as it is</source>
        <translation>%1; unverändert gelassen</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="211"/>
        <source>renamed or moved since</source>
        <translation>seitdem umbenannt oder verschoben</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="216"/>
        <location filename="../src/core/jobs/undojob.cpp" line="227"/>
        <source>cannot take back its old name %1: a file of that name exists</source>
        <translation>kann seinen alten Namen %1 nicht zurückbekommen: eine Datei dieses Namens existiert</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="232"/>
        <source>cannot take back its old name %1: %2</source>
        <translation>kann seinen alten Namen %1 nicht zurückbekommen: %2</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="248"/>
        <source>%1 (partly reverted)</source>
        <translation>%1 (teilweise zurückgesetzt)</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="314"/>
        <source>%1: %2; no file of the sequence was reverted</source>
        <translation>%1: %2; keine Datei der Sequenz wurde zurückgesetzt</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="334"/>
        <source>%1; no file of the sequence was reverted</source>
        <translation>%1; keine Datei der Sequenz wurde zurückgesetzt</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="339"/>
        <source>%1 no longer there</source>
        <translation>%1 nicht mehr vorhanden</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="341"/>
        <source>; the other %1 changed files were reverted</source>
        <translation>; die anderen %1 geänderten Dateien wurden zurückgesetzt</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/undojob.cpp" line="384"/>
        <source>%1: %2; left as it is</source>
        <translation>%1: %2; bleibt, wie sie ist</translation>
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
<context>
    <name>k64::Wav</name>
    <message>
        <location filename="../src/core/formats/wav/wavchunks.cpp" line="171"/>
        <location filename="../src/core/formats/wav/wavchunks.cpp" line="177"/>
        <source>%1 Not in iXML</source>
        <translation>%1 nicht in iXML</translation>
    </message>
</context>
<context>
    <name>k64::Wave</name>
    <message>
        <location filename="../src/core/formats/wav/wavchunks.cpp" line="54"/>
        <source>the chunk header at offset %1 is cut short by the end of the file</source>
        <translation>der Chunk-Kopf bei Offset %1 wird vom Dateiende abgeschnitten</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavchunks.cpp" line="57"/>
        <source>the chunk ID at offset %1 is not text</source>
        <translation>die Chunk-ID bei Offset %1 ist kein Text</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavchunks.cpp" line="64"/>
        <source>the data chunk takes its size from a ds64 chunk, but none stands before it</source>
        <translation>der data-Chunk nimmt seine Größe aus einem ds64-Chunk, doch vor ihm steht keiner</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavchunks.cpp" line="149"/>
        <source>the iXML chunk is not UTF-8 text</source>
        <translation>der iXML-Chunk ist kein UTF-8-Text</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="24"/>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="84"/>
        <source>no &quot;fmt &quot; chunk was found</source>
        <translation>kein „fmt “-Chunk gefunden</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="26"/>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="86"/>
        <source>no &quot;data&quot; chunk was found</source>
        <translation>kein „data“-Chunk gefunden</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="35"/>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="100"/>
        <source>the &quot;fmt &quot; chunk gives the sample rate %1</source>
        <translation>der „fmt “-Chunk gibt die Abtastrate %1 an</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="37"/>
        <source>the &quot;fmt &quot; chunk gives %1 channels of %2 bits</source>
        <translation>der „fmt “-Chunk gibt %1 Kanäle zu %2 Bit an</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="46"/>
        <source>the data chunk size is out of range</source>
        <translation>die Größe des data-Chunks liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="79"/>
        <source>the &quot;%1&quot; chunk is no longer where it was when the file was read; load the file again</source>
        <translation>der „%1“-Chunk ist nicht mehr dort, wo er beim Lesen der Datei war; laden Sie die Datei neu</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="121"/>
        <source>the bext chunk holds %1 bytes, too few for a time reference</source>
        <translation>der bext-Chunk hat %1 Bytes, zu wenig für eine Zeitreferenz</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="139"/>
        <source>an RF64 file without a ds64 chunk cannot be given a new chunk</source>
        <translation>eine RF64-Datei ohne ds64-Chunk kann keinen neuen Chunk bekommen</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavfile.cpp" line="144"/>
        <source>a chunk cannot be added: the file would pass the 4 GiB a RIFF file can hold</source>
        <translation>ein Chunk kann nicht hinzugefügt werden: die Datei überschritte die 4 GiB, die eine RIFF-Datei fassen kann</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="52"/>
        <source>too short to be a WAV file</source>
        <translation>zu kurz für eine WAV-Datei</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="55"/>
        <source>not a WAV file</source>
        <translation>keine WAV-Datei</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="102"/>
        <source>the &quot;fmt &quot; chunk gives %1 channels</source>
        <translation>der „fmt “-Chunk gibt %1 Kanäle an</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="107"/>
        <source>the sound is coded as format %1 with %2 bits, which cannot be read here</source>
        <translation>der Ton ist im Format %1 mit %2 Bit kodiert, das hier nicht gelesen werden kann</translation>
    </message>
    <message>
        <location filename="../src/core/formats/wav/wavpcm.cpp" line="109"/>
        <source>the &quot;fmt &quot; chunk gives a block of %1 bytes for %2 channels of %3 bits</source>
        <translation>der „fmt “-Chunk gibt einen Block von %1 Bytes für %2 Kanäle zu %3 Bit an</translation>
    </message>
</context>
<context>
    <name>k64::WriteLayer</name>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="8"/>
        <source>cannot open for reading: </source>
        <translation>kann nicht zum Lesen geöffnet werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="15"/>
        <source>read of %1 bytes at %2 is past the end of the file (%3 bytes)</source>
        <translation>Lesen von %1 Bytes bei %2 geht über das Dateiende hinaus (%3 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="18"/>
        <source>refusing to read %1 bytes at once</source>
        <translation>lese nicht %1 Bytes auf einmal</translation>
    </message>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="20"/>
        <source>cannot seek to %1</source>
        <translation>kann nicht zu %1 springen</translation>
    </message>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="23"/>
        <source>short read at %1: </source>
        <translation>unvollständig gelesen bei %1: </translation>
    </message>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="31"/>
        <source>read of %1 bytes at %2 is past the end (%3 bytes)</source>
        <translation>Lesen von %1 Bytes bei %2 geht über das Ende hinaus (%3 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="40"/>
        <source>%1 of %2 bytes at offset %3 lies past the end of the file (%4 bytes)</source>
        <translation>%1 von %2 Bytes bei Offset %3 liegt hinter dem Dateiende (%4 Bytes)</translation>
    </message>
    <message>
        <location filename="../src/core/io/bytes.cpp" line="73"/>
        <source>field of %1 bytes at %2 lies outside a block of %3 bytes</source>
        <translation>Feld von %1 Bytes bei %2 liegt außerhalb eines Blocks von %3 Bytes</translation>
    </message>
    <message>
        <location filename="../src/core/io/plannedchange.cpp" line="12"/>
        <source>internal: the plan and its transaction disagree on the file&apos;s length</source>
        <translation>intern: Plan und Transaktion sind sich über die Dateilänge uneins</translation>
    </message>
    <message>
        <location filename="../src/core/io/plannedchange.cpp" line="19"/>
        <source>read of %1 bytes at %2 past the end (%3)</source>
        <translation>Lesen von %1 Bytes bei %2 hinter dem Ende (%3)</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="43"/>
        <source>cannot sync %1: %2</source>
        <translation>%1 kann nicht auf die Platte gebracht werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="67"/>
        <source>write of %1 bytes at %2 failed: %3</source>
        <translation>Schreiben von %1 Bytes bei %2 fehlgeschlagen: %3</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="70"/>
        <source>write at %1 made no progress</source>
        <translation>Schreiben bei %1 kam nicht voran</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="84"/>
        <source>read at %1 failed: %2</source>
        <translation>Lesen bei %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="87"/>
        <source>unexpected end of file at %1</source>
        <translation>unerwartetes Dateiende bei %1</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="102"/>
        <location filename="../src/core/io/safewrite.cpp" line="209"/>
        <location filename="../src/core/io/safewrite.cpp" line="530"/>
        <location filename="../src/core/io/safewrite.cpp" line="611"/>
        <source>cannot examine: </source>
        <translation>kann nicht untersucht werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="114"/>
        <source>the file system does not allow changing the length of a file in place (setting it to %1 bytes: %2)</source>
        <translation>das Dateisystem erlaubt nicht, die Länge einer Datei an Ort und Stelle zu ändern (auf %1 Bytes: %2)</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="116"/>
        <source>cannot set the length to %1: %2</source>
        <translation>die Länge kann nicht auf %1 gesetzt werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="134"/>
        <source>close failed: </source>
        <translation>Schließen fehlgeschlagen: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="149"/>
        <source>cannot read the safety journal %1: %2</source>
        <translation>das Sicherheitsjournal %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="254"/>
        <source>cannot set aside the safety journal %1: %2</source>
        <translation>das Sicherheitsjournal %1 kann nicht beiseitegelegt werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="261"/>
        <source>%1 may hold an interrupted change: its safety journal cannot be read, so nothing was restored (the journal was set aside as %2).</source>
        <translation>%1 enthält womöglich eine unterbrochene Änderung: sein Sicherheitsjournal kann nicht gelesen werden, daher wurde nichts wiederhergestellt (das Journal wurde als %2 beiseitegelegt).</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="274"/>
        <source>cannot open to restore: </source>
        <translation>kann zum Wiederherstellen nicht geöffnet werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="359"/>
        <source>cannot open: </source>
        <translation>kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="367"/>
        <source>cannot lock: </source>
        <translation>kann nicht gesperrt werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="371"/>
        <source>being changed by another process</source>
        <translation>wird gerade von einem anderen Prozess geändert</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="393"/>
        <location filename="../src/core/io/safewrite.cpp" line="739"/>
        <source>cannot remove the unfinished journal %1: %2</source>
        <translation>das unfertige Journal %1 kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="405"/>
        <source>%1 was left as it is: the safety journal of an interrupted change found for it belongs to a file that is no longer there (the journal was set aside as %2).</source>
        <translation>%1 blieb, wie es ist: das gefundene Sicherheitsjournal einer unterbrochenen Änderung gehört zu einer Datei, die nicht mehr da ist (das Journal wurde als %2 beiseitegelegt).</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="411"/>
        <location filename="../src/core/io/safewrite.cpp" line="764"/>
        <source>restored, but the journal %1 could not be removed: %2</source>
        <translation>wiederhergestellt, aber das Journal %1 konnte nicht entfernt werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="413"/>
        <source>%1 was restored to its state before an interrupted change.</source>
        <translation>%1 wurde auf den Stand vor einer unterbrochenen Änderung zurückgesetzt.</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="442"/>
        <source>the file has several names, and the folder %1 that lets each of them find its safety journal cannot be made</source>
        <translation>die Datei hat mehrere Namen, und der Ordner %1, über den jeder davon sein Sicherheitsjournal findet, kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="446"/>
        <source>cannot register the safety journal at %1: %2</source>
        <translation>das Sicherheitsjournal kann nicht bei %1 eingetragen werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="471"/>
        <location filename="../src/core/io/safewrite.cpp" line="500"/>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="507"/>
        <source>an interrupted change is pending; load the file again so it can be restored first</source>
        <translation>eine unterbrochene Änderung steht aus; laden Sie die Datei neu, damit sie zuerst wiederhergestellt wird</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="527"/>
        <location filename="../src/core/io/safewrite.cpp" line="884"/>
        <source>cannot open for writing: </source>
        <translation>kann nicht zum Schreiben geöffnet werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="532"/>
        <source>the file changed size while the change was prepared</source>
        <translation>die Datei hat ihre Größe geändert, während die Änderung vorbereitet wurde</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="561"/>
        <source>cannot create the safety journal %1: %2</source>
        <translation>das Sicherheitsjournal %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="613"/>
        <source>the file system does not keep the length of a file changed in place (it has %1 bytes where %2 were written)</source>
        <translation>das Dateisystem behält die Länge einer an Ort und Stelle geänderten Datei nicht bei (sie hat %1 Bytes, wo %2 geschrieben wurden)</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="627"/>
        <source>changed, but the safety journal %1 could not be removed: %2</source>
        <translation>geändert, aber das Sicherheitsjournal %1 konnte nicht entfernt werden: %2</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="675"/>
        <source>%1; restoring it failed too (%2), it will be restored when it is next opened</source>
        <translation>%1; auch das Wiederherstellen ist fehlgeschlagen (%2), es wird beim nächsten Öffnen wiederhergestellt</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="680"/>
        <source>%1; the file was left as it was</source>
        <translation>%1; die Datei blieb, wie sie war</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="709"/>
        <source>cannot open to sync: </source>
        <translation>kann zum Schreiben auf die Platte nicht geöffnet werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="711"/>
        <source>cannot sync the changed file: </source>
        <translation>die geänderte Datei kann nicht auf die Platte gebracht werden: </translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="742"/>
        <source>The files in %1</source>
        <translation>Die Dateien in %1</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="759"/>
        <source>%1 files in %2 were restored to their state before an interrupted change.</source>
        <translation>%1 Dateien in %2 wurden auf den Stand vor einer unterbrochenen Änderung zurückgesetzt.</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="772"/>
        <source>%1 was left as it is: the safety journal of an interrupted change of several files in %2 belongs to a file no longer there (the journal was set aside as %3).</source>
        <translation>%1 blieb, wie es ist: das Sicherheitsjournal einer unterbrochenen Änderung mehrerer Dateien in %2 gehört zu einer Datei, die nicht mehr da ist (das Journal wurde als %3 beiseitegelegt).</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="775"/>
        <source>%1 and %2 other files were left as they are: the safety journal of an interrupted change of several files in %3 belongs to files no longer there (the journal was set aside as %4).</source>
        <translation>%1 und %2 weitere Dateien blieben, wie sie sind: das Sicherheitsjournal einer unterbrochenen Änderung mehrerer Dateien in %3 gehört zu Dateien, die nicht mehr da sind (das Journal wurde als %4 beiseitegelegt).</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="805"/>
        <source>a change of %1 files at once needs more open files than this system allows (%2)</source>
        <translation>eine Änderung von %1 Dateien auf einmal braucht mehr offene Dateien, als dieses System erlaubt (%2)</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="825"/>
        <source>internal: a change of several files must keep to the folder %1</source>
        <translation>intern: eine Änderung mehrerer Dateien muss im Ordner %1 bleiben</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="900"/>
        <source>%1; restoring the files failed too (%2), they will be restored when one of them is next opened</source>
        <translation>%1; auch das Wiederherstellen der Dateien ist fehlgeschlagen (%2), sie werden wiederhergestellt, wenn eine von ihnen das nächste Mal geöffnet wird</translation>
    </message>
    <message>
        <location filename="../src/core/io/safewrite.cpp" line="903"/>
        <source>%1; every file of the change was left as it was</source>
        <translation>%1; jede Datei der Änderung blieb, wie sie war</translation>
    </message>
    <message>
        <location filename="../src/core/io/writelist.cpp" line="10"/>
        <source>write at %1 would leave a gap after the end (%2)</source>
        <translation>Schreiben bei %1 ließe eine Lücke hinter dem Ende (%2)</translation>
    </message>
    <message>
        <location filename="../src/core/io/writelist.cpp" line="20"/>
        <source>negative length</source>
        <translation>negative Länge</translation>
    </message>
    <message>
        <location filename="../src/core/io/writepermission.cpp" line="31"/>
        <source>the file is read-only (permissions %1), so it is not changed</source>
        <translation>die Datei ist schreibgeschützt (Rechte %1), daher wird sie nicht geändert</translation>
    </message>
    <message>
        <location filename="../src/core/io/writepermission.cpp" line="34"/>
        <source>no permission to write the file (%1)</source>
        <translation>keine Berechtigung, die Datei zu schreiben (%1)</translation>
    </message>
</context>
</TS>
