<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>QObject</name>
    <message>
        <source>Informacja</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Konfiguracja</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Zapisz jako...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Zapis</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Przerwij transmisję</source>
        <translation>Stop transmission</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Odczyt</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Odczyt zdarzeń</source>
        <translation>Read events</translation>
    </message>
    <message>
        <source>Kontroler Systemu Bezprzewodowego</source>
        <translation>Wireless System Controller</translation>
    </message>
    <message>
        <source>Dane</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>jest już uruchomiony</source>
        <translation>is already running</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Wyjście</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Wyjście z programu</source>
        <translation>Exit the program</translation>
    </message>
    <message>
        <source>Testy</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>Tak</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Serwis</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Po&amp;moc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Otwórz...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Otwórz plik danych</source>
        <translation>Open data file</translation>
    </message>
    <message>
        <source>Odebrano zgłoszenie centrali</source>
        <translation>Panel call received</translation>
    </message>
    <message>
        <source>Odbiornik radiowy</source>
        <translation>Radio receiver</translation>
    </message>
    <message>
        <source>Odbiornik radiowy Radex</source>
        <translation>Radex radio receiver</translation>
    </message>
    <message>
        <source>O programie...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Numer telefonu</source>
        <translation>Telephone number</translation>
    </message>
    <message>
        <source>Numer telefonu centrali:</source>
        <translation>Panel telephone number:</translation>
    </message>
    <message>
        <source>Nowy</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Narzędzia</source>
        <translation>Tools</translation>
    </message>
</context>
<context>
    <name>panlink</name>
    <message>
        <source>Dane</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Odczytano dane centrali.</source>
        <translation>Panel data read.</translation>
    </message>
    <message>
        <source>Nie odczytano danych.</source>
        <translation>No data read.</translation>
    </message>
    <message>
        <source>Wczytano dane monitorowania.</source>
        <translation>Monitoring data loaded.</translation>
    </message>
</context>
</TS>
