<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CanberraSoundPlayer</name>
    <message>
        <location filename="../src/platform/CanberraSoundPlayer.cpp" line="+52"/>
        <source>no sound device was found</source>
        <translation>kein Audiogerät gefunden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the desktop&apos;s sound theme has no sound %1</source>
        <translation>das Klangthema des Desktops hat keinen Klang %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>no sound system was found</source>
        <translation>kein Audiosystem gefunden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the sound device is busy or not available</source>
        <translation>das Audiogerät ist belegt oder nicht verfügbar</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>access to the sound device was refused</source>
        <translation>der Zugriff auf das Audiogerät wurde verweigert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the sound could not be read or sent to the sound device</source>
        <translation>der Klang konnte nicht gelesen oder nicht an das Audiogerät gegeben werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sound system cannot play this sound</source>
        <translation>das Audiosystem kann diesen Klang nicht abspielen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sound file is damaged</source>
        <translation>die Klangdatei ist beschädigt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sound file is too large</source>
        <translation>die Klangdatei ist zu groß</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>sounds are turned off on this desktop</source>
        <translation>Klänge sind auf diesem Desktop ausgeschaltet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the connection to the sound server was lost</source>
        <translation>die Verbindung zum Audioserver ist abgebrochen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the sound device failed</source>
        <translation>das Audiogerät meldet einen Fehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the sound system failed (libcanberra error %1)</source>
        <translation>das Audiosystem meldet einen Fehler (libcanberra-Fehler %1)</translation>
    </message>
    <message>
        <location line="+184"/>
        <source>the reminder sound could not be played (%1)</source>
        <translation>der Erinnerungston konnte nicht abgespielt werden (%1)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/app/CommandLine.cpp" line="+153"/>
        <source>Memvane: small reminders that wait in the notification area.
Without options it starts in the tray, or opens the reminder window of the Memvane already running.
--list names each reminder by its date; --move and --delete change or cancel the reminder of a date, and a Memvane running on the file follows at once.</source>
        <translation>Memvane: kleine Erinnerungen, die im Infobereich warten.
Ohne Optionen startet es im Infobereich oder öffnet das Erinnerungsfenster des bereits laufenden Memvane.
--list nennt jede Erinnerung bei ihrem Datum; --move und --delete ändern oder löschen die Erinnerung eines Datums, und ein Memvane, das auf der Datei läuft, folgt sofort.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Displays this help.</source>
        <translation>Zeigt diese Hilfe an.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Displays version information.</source>
        <translation>Zeigt die Versionsinformation an.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Uses the reminder file &lt;path&gt; instead of the default one; a Memvane running on another file is a separate program.</source>
        <translation>Verwendet die Erinnerungsdatei &lt;Pfad&gt; statt der voreingestellten; ein Memvane, das auf einer anderen Datei läuft, ist ein eigenes Programm.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>With --add or --move: the local date and time, &quot;YYYY-MM-DD HH:MM&quot; or &quot;YYYY-MM-DD HH:MM:SS&quot; (seconds 0 when left out).</source>
        <translation>Mit --add oder --move: das lokale Datum und die Uhrzeit, &quot;YYYY-MM-DD HH:MM&quot; oder &quot;YYYY-MM-DD HH:MM:SS&quot; (ohne Angabe sind die Sekunden 0).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>With --add or --move: the time from now, as numbers with d, h, m or s in that order: 10m, 2h, 1d, 1h30m, 90s.</source>
        <translation>Mit --add oder --move: die Zeit ab jetzt, als Zahlen mit d, h, m oder s in dieser Reihenfolge: 10m, 2h, 1d, 1h30m, 90s.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Files the reminder of &lt;date&gt; (as for --delete) again, with its text, at the time given with --at or --in, and prints its new key. A key already taken moves on to the next free second of its minute.</source>
        <translation>Speichert die Erinnerung von &lt;Datum&gt; (wie bei --delete) mit ihrem Text neu zu der mit --at oder --in angegebenen Zeit und gibt ihren neuen Schlüssel aus. Ist ein Schlüssel schon belegt, wird die nächste freie Sekunde seiner Minute genommen.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Prints every reminder in file order, one per line: its date (YYYY-MM-DD HH:MM:SS), a tab and its text, in which a backslash is written \\, a line break \n, a tab \t and any other control character \xHH (its code in two hexadecimal digits); for a repeating reminder then a tab and how it repeats: &quot;every week&quot;, or its rule.</source>
        <translation>Gibt jede Erinnerung in der Reihenfolge der Datei aus, eine pro Zeile: ihr Datum (YYYY-MM-DD HH:MM:SS), einen Tabulator und ihren Text, in dem ein Backslash als \\, ein Zeilenumbruch als \n, ein Tabulator als \t und jedes andere Steuerzeichen als \xHH (sein Code in zwei Hexadezimalziffern) geschrieben wird; bei einer sich wiederholenden Erinnerung dann einen Tabulator und wie sie sich wiederholt: &quot;every week&quot; oder ihre Regel.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>With --list: only the reminders that are due.</source>
        <translation>Mit --list: nur die fälligen Erinnerungen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Opens the reminder window of the running Memvane.</source>
        <translation>Öffnet das Erinnerungsfenster des laufenden Memvane.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>
Reminder file: %1
</source>
        <translation>
Erinnerungsdatei: %1
</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>A due reminder makes a sound once. To turn it off, write enabled=false in
section [Sound] of $XDG_CONFIG_HOME/memvane/memvane.conf, by default
~/.config/memvane/memvane.conf (never in the reminder file).
</source>
        <translation>Bei einer fälligen Erinnerung erklingt einmal ein Ton. Um ihn abzuschalten,
schreiben Sie enabled=false in den Abschnitt [Sound] von
$XDG_CONFIG_HOME/memvane/memvane.conf, voreingestellt
~/.config/memvane/memvane.conf (nie in die Erinnerungsdatei).
</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Give only one of --add, --move, --delete, --list and --open.</source>
        <translation>Geben Sie nur eine von --add, --move, --delete, --list und --open an.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--at and --in exclude each other.</source>
        <translation>--at und --in schließen einander aus.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--add needs either --at or --in.</source>
        <translation>--add braucht entweder --at oder --in.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--move needs either --at or --in.</source>
        <translation>--move braucht entweder --at oder --in.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--at and --in go with --add or --move.</source>
        <translation>--at und --in gehören zu --add oder --move.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--every goes with --add.</source>
        <translation>--every gehört zu --add.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--due goes with --list.</source>
        <translation>--due gehört zu --list.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--%1 is given more than once.</source>
        <translation>--%1 ist mehr als einmal angegeben.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--file needs a path.</source>
        <translation>--file braucht einen Pfad.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>--every: &apos;%1&apos; is no repeat Memvane understands: give day, weekday, week, month, month-end or year, or a recurrence rule such as FREQ=WEEKLY;BYDAY=MO,TH.</source>
        <translation>--every: &apos;%1&apos; ist keine Wiederholung, die Memvane versteht: Geben Sie day, weekday, week, month, month-end oder year an oder eine Wiederholungsregel wie FREQ=WEEKLY;BYDAY=MO,TH.</translation>
    </message>
    <message>
        <location line="-260"/>
        <source>Run &apos;%1 --help&apos; for the usage.
</source>
        <translation>Die Aufrufhilfe zeigt &apos;%1 --help&apos;.
</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>
Examples:
  memvane --add &quot;Tea is ready&quot; --in 10m
      Files a reminder in 10 minutes and prints its key, such as 20270105143000.
  memvane --add &quot;Stand-up meeting&quot; --at &quot;2027-01-05 09:00&quot; --every weekday
      Reminds at 9:00 every Monday to Friday from January 5, 2027.
  memvane --list
      Prints every reminder with its date.
  memvane --move 20270105143000 --in 1h
      Files the reminder of that key again an hour from now.
  memvane --delete 20270105143000
      Deletes the reminder of that key.
</source>
        <translation>
Beispiele:
  memvane --add &quot;Der Tee ist fertig&quot; --in 10m
      Speichert eine Erinnerung in 10 Minuten und gibt ihren Schlüssel aus,
      etwa 20270105143000.
  memvane --add &quot;Morgenrunde&quot; --at &quot;2027-01-05 09:00&quot; --every weekday
      Erinnert ab dem 5. Januar 2027 jeden Montag bis Freitag um 9:00.
  memvane --list
      Gibt jede Erinnerung mit ihrem Datum aus.
  memvane --move 20270105143000 --in 1h
      Speichert die Erinnerung dieses Schlüssels in einer Stunde neu.
  memvane --delete 20270105143000
      Löscht die Erinnerung dieses Schlüssels.
</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>
Exit status:
  0  Done.
  1  A failure: the reminder file could not be read or changed (or has
     reached its size limit), no running Memvane opened its window, a
     Memvane running on the same file does not answer, or what was to be
     printed did not reach standard output (a reminder is filed or moved all
     the same, and the message names its key).
  2  Bad input: an option that is unknown or incomplete, a date, time or
     duration that cannot be read or does not exist (2025-02-30, a time that
     the clocks skip), a repeat that --every does not understand, a text of
     only blanks for --add, or no reminder (or a minute of several) at the
     date given to --delete or --move; nothing is written.
</source>
        <translation>
Rückgabewert:
  0  Erledigt.
  1  Ein Fehler: Die Erinnerungsdatei konnte nicht gelesen oder geändert werden
     (oder hat ihre Größengrenze erreicht), kein laufendes Memvane hat sein
     Fenster geöffnet, ein Memvane auf derselben Datei antwortet nicht, oder
     die Ausgabe hat die Standardausgabe nicht erreicht (eine Erinnerung ist
     trotzdem gespeichert oder verschoben, und die Meldung nennt ihren
     Schlüssel).
  2  Ungültige Eingabe: eine unbekannte oder unvollständige Option, ein Datum,
     eine Uhrzeit oder Dauer, die nicht lesbar ist oder nicht existiert
     (2025-02-30, eine bei der Zeitumstellung übersprungene Uhrzeit), eine
     Wiederholung, die --every nicht versteht, ein Text nur aus Leerzeichen
     bei --add, oder keine Erinnerung (oder eine Minute mit mehreren) zu dem
     bei --delete oder --move angegebenen Datum; nichts wird geschrieben.
</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>path</source>
        <comment>the value of an option in --help</comment>
        <translation>Pfad</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Files a reminder with &lt;text&gt; (a line break as a real newline) at the time given with --at or --in, and prints its key: its date and time as YYYYMMDDHHMMSS, by which --move and --delete name it. A key already taken moves on to the next free second of its minute, as in the window.</source>
        <translation>Speichert eine Erinnerung mit &lt;Text&gt; (ein Zeilenumbruch als echter Zeilenumbruch) zu der mit --at oder --in angegebenen Zeit und gibt ihren Schlüssel aus: ihr Datum und ihre Uhrzeit als YYYYMMDDHHMMSS, womit --move und --delete sie benennen. Ist ein Schlüssel schon belegt, wird die nächste freie Sekunde seiner Minute genommen, wie im Fenster.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>text</source>
        <comment>the value of an option in --help</comment>
        <translation>Text</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>time</source>
        <comment>the value of an option in --help</comment>
        <translation>Zeit</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>duration</source>
        <comment>the value of an option in --help</comment>
        <translation>Dauer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>With --add: repeats the reminder every day, weekday (Monday to Friday), week, month (from the 29th to the 31st, not in the months without that day), month-end (the last day of every month) or year, or by &lt;rule&gt;, a recurrence rule of iCalendar (RFC 5545) such as FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH. Deleting it in the window files its next occurrence after the present moment; --move moves one occurrence; --delete ends the series.</source>
        <translation>Mit --add: wiederholt die Erinnerung täglich (day), werktags von Montag bis Freitag (weekday), wöchentlich (week), monatlich (month; vom 29. bis zum 31. nicht in den Monaten ohne diesen Tag), monatlich am letzten Tag (month-end) oder jährlich (year), oder nach &lt;Regel&gt;, einer Wiederholungsregel von iCalendar (RFC 5545) wie FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH. Wird sie im Fenster gelöscht, wird ihre nächste Wiederholung nach dem jetzigen Zeitpunkt gespeichert; --move verschiebt eine Wiederholung; --delete beendet die Serie.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>rule</source>
        <comment>the value of an option in --help</comment>
        <translation>Regel</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+7"/>
        <source>date</source>
        <comment>the value of an option in --help</comment>
        <translation>Datum</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Deletes the reminder of &lt;date&gt;: its key as --add and --move print it (20270105143000), its date as --list prints it (&quot;2027-01-05 14:30:00&quot;), or its minute (&quot;2027-01-05 14:30&quot;) when that minute holds no other reminder.</source>
        <translation>Löscht die Erinnerung von &lt;Datum&gt;: ihr Schlüssel, wie --add und --move ihn ausgeben (20270105143000), ihr Datum, wie --list es ausgibt (&quot;2027-01-05 14:30:00&quot;), oder ihre Minute (&quot;2027-01-05 14:30&quot;), wenn diese Minute keine andere Erinnerung hält.</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Without --file it is Memvane.ini beside the program when the program lies in a
folder of its own that you may write to (every save replaces the file, which
needs the folder; a folder without any write bit counts as not writable, for
root too). A program in the system&apos;s folders (/usr/bin, /usr/local/bin, /bin,
...) never keeps its reminders there: for every user, root too, it is
$XDG_DATA_HOME/memvane/Memvane.ini, by default and when $XDG_DATA_HOME is not
an absolute path ~/.local/share/memvane/Memvane.ini.
A repeating reminder is an occurrence in section [Reminders], as any other, and
its rule in section [Repeat] under the same key, so a Windows Memvane still
shows and deletes each occurrence (deleting or moving one there ends the
series). Occurrences keep their local time of day when the clocks change.
</source>
        <translation>Ohne --file ist es Memvane.ini neben dem Programm, wenn das Programm in einem
eigenen Ordner liegt, in den Sie schreiben dürfen (jedes Speichern ersetzt die
Datei, wofür der Ordner nötig ist; ein Ordner ganz ohne Schreibrecht gilt als
nicht beschreibbar, auch für root). Ein Programm in den Ordnern des Systems
(/usr/bin, /usr/local/bin, /bin, ...) legt seine Erinnerungen nie dort ab: Für
jeden Benutzer, auch root, ist es $XDG_DATA_HOME/memvane/Memvane.ini,
voreingestellt und wenn $XDG_DATA_HOME kein absoluter Pfad ist
~/.local/share/memvane/Memvane.ini.
Eine sich wiederholende Erinnerung ist ein Eintrag im Abschnitt [Reminders] wie
jede andere, und ihre Regel steht im Abschnitt [Repeat] unter demselben
Schlüssel, sodass ein Memvane unter Windows jede Wiederholung weiterhin zeigt
und löscht (dort gelöscht oder verschoben, endet die Serie). Wiederholungen
behalten ihre lokale Uhrzeit, wenn die Uhren umgestellt werden.
</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>--add needs a text that is not only blanks.</source>
        <translation>--add braucht einen Text, der nicht nur aus Leerzeichen besteht.</translation>
    </message>
</context>
<context>
    <name>ShellCommands</name>
    <message>
        <location line="+61"/>
        <location filename="../src/app/ShellCommands.cpp" line="+467"/>
        <source>could not write to standard output: %1</source>
        <translation>konnte nicht in die Standardausgabe schreiben: %1</translation>
    </message>
    <message>
        <location filename="../src/app/ShellCommands.cpp" line="-397"/>
        <source>it is larger than %1 bytes</source>
        <translation>sie ist größer als %1 Byte</translation>
    </message>
    <message>
        <location line="+182"/>
        <source>there is no reminder at %1 in %2; nothing is changed</source>
        <translation>es gibt keine Erinnerung am %1 in %2; nichts wurde geändert</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>week numbers (BYWEEKNO) would give wrong dates</source>
        <translation>Wochennummern (BYWEEKNO) ergäben falsche Daten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>its next occurrences are not found within %1 ms (it may never come)</source>
        <translation>ihre nächsten Termine werden nicht binnen %1 ms gefunden (vielleicht kommen sie nie)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--every: Memvane cannot follow %1: %2; nothing is filed</source>
        <translation>--every: Memvane kann %1 nicht folgen: %2; nichts wird gespeichert</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 would grow beyond the size limit of %2 bytes; nothing is filed</source>
        <translation>%1 würde über die Größengrenze von %2 Byte wachsen; nichts wurde gespeichert</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>every second of that minute holds a reminder already; nothing is filed</source>
        <translation>jede Sekunde dieser Minute hat schon eine Erinnerung; nichts wurde gespeichert</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the reminder is filed; the running Memvane sees it at its next check (%1)</source>
        <translation>die Erinnerung ist gespeichert; das laufende Memvane sieht sie bei seiner nächsten Prüfung (%1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the reminder is filed as %1, but its key could not be written to standard output: %2</source>
        <translation>die Erinnerung ist als %1 gespeichert, aber ihr Schlüssel konnte nicht in die Standardausgabe geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>every second of that minute holds a reminder already; nothing is moved</source>
        <translation>jede Sekunde dieser Minute hat schon eine Erinnerung; nichts wurde verschoben</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the reminder is moved; the running Memvane sees it at its next check (%1)</source>
        <translation>die Erinnerung ist verschoben; das laufende Memvane sieht sie bei seiner nächsten Prüfung (%1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the reminder is moved to %1, but its key could not be written to standard output: %2</source>
        <translation>die Erinnerung ist auf %1 verschoben, aber ihr Schlüssel konnte nicht in die Standardausgabe geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>the reminder is deleted; the running Memvane sees it at its next check (%1)</source>
        <translation>die Erinnerung ist gelöscht; das laufende Memvane bemerkt es bei seiner nächsten Prüfung (%1)</translation>
    </message>
    <message>
        <location line="-252"/>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+299"/>
        <source>no Memvane is running on this reminder file</source>
        <translation>auf dieser Erinnerungsdatei läuft kein Memvane</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>no reminder window was opened for %1</source>
        <translation>für %1 wurde kein Erinnerungsfenster geöffnet</translation>
    </message>
    <message>
        <location line="-342"/>
        <source>&apos;%1&apos; is not a date and time of the form YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS</source>
        <translation>&apos;%1&apos; ist kein Datum mit Uhrzeit der Form YYYY-MM-DD HH:MM oder YYYY-MM-DD HH:MM:SS</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; is not a date and time of the form YYYY-MM-DD HH:MM:SS as --list prints it, YYYY-MM-DD HH:MM, or a key such as 20270105143000 as --add prints it</source>
        <translation>&apos;%1&apos; ist kein Datum mit Uhrzeit der Form YYYY-MM-DD HH:MM:SS, wie --list es ausgibt, YYYY-MM-DD HH:MM oder ein Schlüssel wie 20270105143000, wie --add ihn ausgibt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&apos;%1&apos; is not a date</source>
        <translation>&apos;%1&apos; ist kein Datum</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&apos;%1&apos; is not a time of day</source>
        <translation>&apos;%1&apos; ist keine Uhrzeit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&apos;%1&apos; does not exist in the local time zone (the clocks skip it)</source>
        <translation>&apos;%1&apos; gibt es in der lokalen Zeitzone nicht (die Uhren überspringen diese Zeit)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; is not a duration such as 10m, 2h, 1d or 1h30m (numbers with d, h, m or s)</source>
        <translation>&apos;%1&apos; ist keine Dauer wie 10m, 2h, 1d oder 1h30m (Zahlen mit d, h, m oder s)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; is more than 100 years</source>
        <translation>&apos;%1&apos; ist mehr als 100 Jahre</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the time lies past the year 9999</source>
        <translation>die Zeit liegt nach dem Jahr 9999</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>%1 holds %2 reminders in %3; name one with its seconds, as --list prints it; nothing is changed</source>
        <translation>%1 hält %2 Erinnerungen in %3; nennen Sie eine mit ihren Sekunden, wie --list sie ausgibt; nichts wird geändert</translation>
    </message>
</context>
<context>
    <name>memvane::Application</name>
    <message>
        <location filename="../src/platform/Application.cpp" line="+59"/>
        <source>An unknown error occurred</source>
        <translation>Ein unbekannter Fehler ist aufgetreten</translation>
    </message>
</context>
<context>
    <name>memvane::ChangedReminderError</name>
    <message>
        <location filename="../src/ui/ChangedReminderError.h" line="+18"/>
        <source>The reminder of %1 was changed elsewhere; the window now shows it as it stands</source>
        <translation>Die Erinnerung vom %1 wurde inzwischen anderswo geändert; das Fenster zeigt sie jetzt so, wie sie gespeichert ist</translation>
    </message>
</context>
<context>
    <name>memvane::DesktopNotifier</name>
    <message>
        <location filename="../src/platform/DesktopNotifier.cpp" line="+189"/>
        <source>no desktop notification could be shown (%1); the next due reminder tries again</source>
        <translation>es konnte keine Desktop-Benachrichtigung gezeigt werden (%1); die nächste fällige Erinnerung versucht es erneut</translation>
    </message>
</context>
<context>
    <name>memvane::PendingLinesModel</name>
    <message>
        <location filename="../src/ui/PendingLinesModel.cpp" line="+109"/>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
</context>
<context>
    <name>memvane::ReminderNotifications</name>
    <message>
        <location filename="../src/ui/ReminderNotifications.cpp" line="+112"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remind me in 10 minutes</source>
        <translation>In 10 Minuten erinnern</translation>
    </message>
</context>
<context>
    <name>memvane::RepeatMenu</name>
    <message>
        <location filename="../src/ui/RepeatMenu.cpp" line="+19"/>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Every day</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Every weekday</source>
        <translation>Werktags (Mo–Fr)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Every week</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+60"/>
        <source>Every month</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <location line="-58"/>
        <source>Every month on the last day</source>
        <translation>Monatlich am letzten Tag</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Every year</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Every month (in February only in leap years)</source>
        <translation>Monatlich (im Februar nur in Schaltjahren)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Every month (never in February)</source>
        <translation>Monatlich (nie im Februar)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Every month (only in months of 31 days)</source>
        <translation>Monatlich (nur in Monaten mit 31 Tagen)</translation>
    </message>
</context>
<context>
    <name>memvane::RepeatTexts</name>
    <message>
        <location filename="../src/ui/RepeatTexts.cpp" line="+24"/>
        <source>Repeats every day</source>
        <translation>Wiederholt sich täglich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>repeats every day</source>
        <translation>wiederholt sich täglich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repeats every weekday</source>
        <translation>Wiederholt sich werktags (Mo–Fr)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>repeats every weekday</source>
        <translation>wiederholt sich werktags (Mo–Fr)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repeats every week</source>
        <translation>Wiederholt sich wöchentlich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>repeats every week</source>
        <translation>wiederholt sich wöchentlich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repeats every month</source>
        <translation>Wiederholt sich monatlich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>repeats every month</source>
        <translation>wiederholt sich monatlich</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Repeats every month on the last day</source>
        <translation>Wiederholt sich monatlich am letzten Tag</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>repeats every month on the last day</source>
        <translation>wiederholt sich monatlich am letzten Tag</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repeats every year</source>
        <translation>Wiederholt sich jährlich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>repeats every year</source>
        <translation>wiederholt sich jährlich</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Repeats %1</source>
        <translation>Wiederholt sich nach der Regel %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>repeats %1</source>
        <translation>wiederholt sich nach der Regel %1</translation>
    </message>
</context>
<context>
    <name>memvane::SoundSetting</name>
    <message>
        <location filename="../src/platform/SoundSetting.cpp" line="+64"/>
        <source>%1: [%2] %3 is not understood; the reminder sound is turned off with enabled=false</source>
        <translation>%1: [%2] %3 ist unverständlich; der Erinnerungston wird mit enabled=false ausgeschaltet</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1: [%2] %3=%4 is not understood; write false, no, off or 0 to turn the reminder sound off, true, yes, on or 1 to keep it on</source>
        <translation>%1: [%2] %3=%4 ist unverständlich; false, no, off oder 0 schaltet den Erinnerungston aus, true, yes, on oder 1 lässt ihn an</translation>
    </message>
</context>
<context>
    <name>memvane::TAboutForm</name>
    <message>
        <location filename="../src/ui/AboutForm.cpp" line="+81"/>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>21 Sept, 2005</source>
        <translation>21. Sept. 2005</translation>
    </message>
</context>
<context>
    <name>memvane::TPendingRemindersForm</name>
    <message>
        <location filename="../src/ui/PendingRemindersForm.cpp" line="+35"/>
        <source>Pending Reminders</source>
        <translation>Anstehende Erinnerungen</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Pending reminders</source>
        <translation>Anstehende Erinnerungen</translation>
    </message>
</context>
<context>
    <name>memvane::TReminderForm</name>
    <message>
        <location filename="../src/ui/ReminderForm.cpp" line="+124"/>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Pending</source>
        <translation>&amp;Anstehende Erinnerungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Memvane</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <location filename="../src/ui/ReminderFormDueCheck.cpp" line="+27"/>
        <source>Memvane - Pending Reminders</source>
        <translation>Memvane - Anstehende Erinnerungen</translation>
    </message>
    <message>
        <location filename="../src/ui/ReminderFormLayout.cpp" line="+103"/>
        <source>Add Reminder</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Reminder</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Reminder text</source>
        <translation>Text der Erinnerung</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Reminder date</source>
        <translation>Datum der Erinnerung</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reminder time</source>
        <translation>Uhrzeit der Erinnerung</translation>
    </message>
    <message>
        <location filename="../src/ui/ReminderFormRepeat.cpp" line="+140"/>
        <source>Deletes this reminder, the last of its series</source>
        <translation>Löscht diese Erinnerung, die letzte ihrer Serie</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Deletes this reminder</source>
        <translation>Löscht diese Erinnerung</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Deletes this occurrence; the next comes on %1</source>
        <translation>Löscht diese Wiederholung; die nächste kommt am %1</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>week numbers (BYWEEKNO) would give wrong dates</source>
        <translation>Wochennummern (BYWEEKNO) ergäben falsche Daten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>its next occurrence is not found within %1 ms (it may never come)</source>
        <translation>ihr nächster Termin wird nicht binnen %1 ms gefunden (vielleicht kommt er nie)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the reminder of %1 repeats by %2, which Memvane cannot follow: %3. Delete Reminder ends its series.</source>
        <translation>die Erinnerung vom %1 wiederholt sich nach %2, dem Memvane nicht folgen kann: %3. „Löschen“ beendet ihre Serie.</translation>
    </message>
    <message>
        <location filename="../src/ui/ReminderFormShow.cpp" line="+148"/>
        <source>Discard the text typed in the reminder window and open the reminder of %1?</source>
        <translation>Den im Erinnerungsfenster eingegebenen Text verwerfen und die Erinnerung vom %1 öffnen?</translation>
    </message>
</context>
<context>
    <name>memvane::TrayWatch</name>
    <message>
        <location filename="../src/platform/TrayWatch.cpp" line="+98"/>
        <source>Memvane found no notification area (system tray) on this desktop.

It keeps running, and its icon appears when a notification area does. Meanwhile, due reminders are shown as desktop notifications where the desktop offers them, and starting Memvane again opens its window.</source>
        <translation>Memvane hat auf diesem Desktop keinen Infobereich (System-Tray) gefunden.

Es läuft weiter, und sein Symbol erscheint, sobald es einen Infobereich gibt. Bis dahin werden fällige Erinnerungen als Desktop-Benachrichtigungen gezeigt, wo der Desktop sie anbietet, und ein erneuter Start von Memvane öffnet sein Fenster.</translation>
    </message>
</context>
<context>
    <name>memvane::VanishedReminderError</name>
    <message>
        <location filename="../src/ui/VanishedReminderError.h" line="+15"/>
        <source>Unable to find the reminder of %1; it was changed elsewhere</source>
        <translation>Die Erinnerung vom %1 ist nicht zu finden; sie wurde inzwischen anderswo geändert</translation>
    </message>
</context>
</TS>
