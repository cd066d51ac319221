<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>panlink</name>
    <message>
        <source>       Dane        </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       Modem      </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Opcje    </source>
        <translation>    Options    </translation>
    </message>
    <message>
        <source>    Port RS-232    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Połącz:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Nr Data   Godz.     Zdarzenie                      </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> dzwonkach naciśnij &quot;Rozłącz&quot; lub spację</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> na </source>
        <translation> on </translation>
    </message>
    <message>
        <source> niedostępny lub już w użyciu!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> sek.</source>
        <translation> s</translation>
    </message>
    <message>
        <source> trzykrotnie przesłano niepoprawne hasło komputera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> w wersji </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> zawierające tekst: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> zawierających tekst: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: ta część programu nie jest jeszcze dostępna.</source>
        <translation>%1: this part of the program is not available yet.</translation>
    </message>
    <message>
        <source>&amp;Adres sieciowy:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Anuluj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Baud Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Centrala</source>
        <translation>&amp;Panel</translation>
    </message>
    <message>
        <source>&amp;Data Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Komunikacja</source>
        <translation>&amp;Communication</translation>
    </message>
    <message>
        <source>&amp;Minimalizuj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Odbierz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Plik</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Po </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pomoc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Połącz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ręczne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Wszystkie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Wydruk</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zmień</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(zdarzenia: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(zdarzeń: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*** BŁĘDNE POLECENIE ***</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*** MODEM NIE ODPOWIADA ***</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*** MODEM ZAINICJOWANY ***</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-ALARM-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-DOZOR-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>0: Niewykorz.</source>
        <translation>0: Not used</translation>
    </message>
    <message>
        <source>1 Stop Bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1)Połącz port komputera z centralą Mira</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.5 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Stop Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2)Uruchom funkcję serwisową FS112.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24h Cicha</source>
        <translation>24h Quiet</translation>
    </message>
    <message>
        <source>24h Głośna</source>
        <translation>24h Loud</translation>
    </message>
    <message>
        <source>24h pomocnicza</source>
        <translation>24h auxiliary</translation>
    </message>
    <message>
        <source>24h pożarowa</source>
        <translation>24h fire</translation>
    </message>
    <message>
        <source>6 bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7 bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: niepoprawny adres (tcp://HOST:PORT lub rfc2217://HOST:PORT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Nie znaleziono plików pomocy w folderze %1.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALARM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AWARIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aby zatelefonować do centrali naciśnij klawisz &quot;Połącz&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adres</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Adres radia:</source>
        <translation>Radio address:</translation>
    </message>
    <message>
        <source>Adres:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Adresy manipulatorów</source>
        <translation>Keypad addresses</translation>
    </message>
    <message>
        <source>Aktualnie wpisany identyfikator centrali jest poprawny, ale nie zgadza się wersja.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Akumulator naładowany</source>
        <translation>Battery charged</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Alarm &quot;PRZYMUS&quot;</source>
        <translation>&quot;DURESS&quot; alarm</translation>
    </message>
    <message>
        <source>Alarm 3 bł. hasła</source>
        <translation>Alarm 3 wrong codes</translation>
    </message>
    <message>
        <source>Alarm MED.</source>
        <translation>MEDICAL alarm</translation>
    </message>
    <message>
        <source>Alarm NAPAD</source>
        <translation>HOLD-UP alarm</translation>
    </message>
    <message>
        <source>Alarm POŻAROWY</source>
        <translation>FIRE alarm</translation>
    </message>
    <message>
        <source>Alarm PRZYMUS</source>
        <translation>DURESS alarm</translation>
    </message>
    <message>
        <source>Alarm do skasowania</source>
        <translation>Alarm until reset</translation>
    </message>
    <message>
        <source>Alarm linii cicha/gł.</source>
        <translation>Quiet/loud line alarm</translation>
    </message>
    <message>
        <source>Alarm med. klaw.</source>
        <translation>Keypad medical alarm</translation>
    </message>
    <message>
        <source>Alarm na czas</source>
        <translation>Timed alarm</translation>
    </message>
    <message>
        <source>Alarm napad. klaw.</source>
        <translation>Keypad hold-up alarm</translation>
    </message>
    <message>
        <source>Alarm po czasie na wyjście, jeśli nar. wejścia</source>
        <translation>Alarm after exit time if entry input violated</translation>
    </message>
    <message>
        <source>Alarm poż. klaw.</source>
        <translation>Keypad fire alarm</translation>
    </message>
    <message>
        <source>Alarm poż/włam.</source>
        <translation>Fire/burglary alarm</translation>
    </message>
    <message>
        <source>Alarm sab. klaw./exp.</source>
        <translation>Keypad/exp. tamper alarm</translation>
    </message>
    <message>
        <source>Alarm sabotażowy</source>
        <translation>Tamper alarm</translation>
    </message>
    <message>
        <source>Alarm w manipulatorze</source>
        <translation>Alarm in keypad</translation>
    </message>
    <message>
        <source>Alarm włamaniowy</source>
        <translation>Burglary alarm</translation>
    </message>
    <message>
        <source>Alarm z klawiatury</source>
        <translation>Keypad alarm</translation>
    </message>
    <message>
        <source>Alarmy POŻAR niezależne w strefach</source>
        <translation>FIRE alarms independent in partitions</translation>
    </message>
    <message>
        <source>Alarmy z klawiatur niezależne w strefach</source>
        <translation>Keypad alarms independent in partitions</translation>
    </message>
    <message>
        <source>Alarmy z wejść</source>
        <translation>Input alarms</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Auto-LF</source>
        <translation>Auto-LF</translation>
    </message>
    <message>
        <source>Automatyczne kasowanie liczników Auto-Reset</source>
        <translation>Automatic counter reset (Auto-Reset)</translation>
    </message>
    <message>
        <source>Automatycznie blokowana po 1 alarmie (AUTORESET 1)</source>
        <translation>Bypassed automatically after 1 alarm (AUTORESET 1)</translation>
    </message>
    <message>
        <source>Automatycznie blokowana po 3 alarmach (AUTORESET 3)</source>
        <translation>Bypassed automatically after 3 alarms (AUTORESET 3)</translation>
    </message>
    <message>
        <source>Automatycznie blokowane:</source>
        <translation>Bypassed automatically:</translation>
    </message>
    <message>
        <source>Awaria (AC+aku.+tel.)</source>
        <translation>Trouble (AC+batt.+tel.)</translation>
    </message>
    <message>
        <source>Awaria akumulatora</source>
        <translation>Battery trouble</translation>
    </message>
    <message>
        <source>Awaria drukarki</source>
        <translation>Printer trouble</translation>
    </message>
    <message>
        <source>Awaria wejścia</source>
        <translation>Input trouble</translation>
    </message>
    <message>
        <source>Awaria wyjścia 1</source>
        <translation>Output 1 trouble</translation>
    </message>
    <message>
        <source>Awaria wyjścia 2</source>
        <translation>Output 2 trouble</translation>
    </message>
    <message>
        <source>Awaria wyjścia 3</source>
        <translation>Output 3 trouble</translation>
    </message>
    <message>
        <source>Awaria wyjścia 4</source>
        <translation>Output 4 trouble</translation>
    </message>
    <message>
        <source>Awaria zas. AC</source>
        <translation>AC power trouble</translation>
    </message>
    <message>
        <source>Awaria zasilania AC</source>
        <translation>AC power trouble</translation>
    </message>
    <message>
        <source>Awaria zasilania manip.</source>
        <translation>Keypad power trouble</translation>
    </message>
    <message>
        <source>Awarie</source>
        <translation>Troubles</translation>
    </message>
    <message>
        <source>Awarie wejść</source>
        <translation>Input troubles</translation>
    </message>
    <message>
        <source>BRAK ODPOWIEDZI CENTRALI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRAK SYGNAŁÓW CENTRALI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRAK ZGŁOSZENIA CENTRALI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bez akcji alarmowej</source>
        <translation>No alarm action</translation>
    </message>
    <message>
        <source>Bez alarmów przez 120 sek. po zał. zasilania (POWER UP DELAY)</source>
        <translation>No alarms for 120 s after power-up (POWER UP DELAY)</translation>
    </message>
    <message>
        <source>Bez szybkiego uzbrajania</source>
        <translation>No quick arming</translation>
    </message>
    <message>
        <source>Bez testu odebrania telefonu</source>
        <translation>No answer test</translation>
    </message>
    <message>
        <source>Bez testu sygnału centrali tel.</source>
        <translation>No dial tone test</translation>
    </message>
    <message>
        <source>Blok.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blok. przy braku wyjścia:</source>
        <translation>Bypassed when not exited:</translation>
    </message>
    <message>
        <source>Blokada GOTO:</source>
        <translation>GOTO lock:</translation>
    </message>
    <message>
        <source>Blokada trybu serwisowego</source>
        <translation>Service mode lock</translation>
    </message>
    <message>
        <source>Bloki</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blokowanie wejścia</source>
        <translation>Input bypass</translation>
    </message>
    <message>
        <source>Brak</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Brak czujki</source>
        <translation>No detector</translation>
    </message>
    <message>
        <source>Brak obchodu wartownika</source>
        <translation>Guard tour missed</translation>
    </message>
    <message>
        <source>Brak odpowiedzi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak zdarzeń w zrzucie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak zmienionych bloków.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Był alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Był pożar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Był sabotaż</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Błąd komunikacji  (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd pamięci RAM</source>
        <translation>RAM memory error</translation>
    </message>
    <message>
        <source>Błędna wartość</source>
        <translation>Wrong value</translation>
    </message>
    <message>
        <source>Błędne hasło komputera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błędny numer bloku do zapisu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błędy transmisji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centrala</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Centrala Vela czuwa i nie może nawiązać łączności.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centrala Vela nie nawiąże łączności:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centrala alarmowa nie odpowiada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centrala będzie oddzwaniać.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centrala nie odpowiada!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cicha/Głośna</source>
        <translation>Quiet/Loud</translation>
    </message>
    <message>
        <source>Com &amp;%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact ID (wszystkie kody)</source>
        <translation>Contact ID (all codes)</translation>
    </message>
    <message>
        <source>Contact ID (wybrane kody)</source>
        <translation>Contact ID (chosen codes)</translation>
    </message>
    <message>
        <source>Czas</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Czas alarmowania:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czas alarmu</source>
        <translation>Alarm time</translation>
    </message>
    <message>
        <source>Czas alarmu w manip.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czas dodawany do każdego oczekiwania na odpowiedź urządzenia na tym porcie (opóźnienie sieci).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czas działania:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czas na We.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czas na wejście</source>
        <translation>Entry time</translation>
    </message>
    <message>
        <source>Czas na wyjście</source>
        <translation>Exit time</translation>
    </message>
    <message>
        <source>Czas na wyjście:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czas zliczania</source>
        <translation>Counting time</translation>
    </message>
    <message>
        <source>Czekaj...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czekam na dane z centrali...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czekanie na dane</source>
        <translation>Waiting for data</translation>
    </message>
    <message>
        <source>Czuwa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czuwanie ciche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czułość</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz zamknąć program </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czy na pewno chcesz zamknąć program?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOZÓR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DT&amp;R </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dalej</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dalsza komunikacja jest niemożliwa.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dane</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Dane Vela/Mira/Tarn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dane centrali alarmowej</source>
        <translation>Alarm panel data</translation>
    </message>
    <message>
        <source>Dane diagnostyczne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dane w komputerze i w centrali są identyczne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data wydruku:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data wydruku: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Definicje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete: czyści log; ~: lista odbiornika radiowego</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dla strefy:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do dnia:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dodaj nr użytk. do kodu strefy</source>
        <translation>Add user no. to partition code</translation>
    </message>
    <message>
        <source>Dodaj nr wejścia do kodu wejść</source>
        <translation>Add input no. to input code</translation>
    </message>
    <message>
        <source>Dodatkowy &amp;czas odpowiedzi:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>Downloading niedostępny w czuwaniu</source>
        <translation>Downloading unavailable when armed</translation>
    </message>
    <message>
        <source>Downloading z zewnątrz</source>
        <translation>Downloading from outside</translation>
    </message>
    <message>
        <source>Dozór str.</source>
        <translation>Partition watch</translation>
    </message>
    <message>
        <source>Dozór str. </source>
        <translation>Partition watch </translation>
    </message>
    <message>
        <source>Drukarka:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drukowanie bieżące</source>
        <translation>Current printing</translation>
    </message>
    <message>
        <source>Drukuj</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Format transmisji:</source>
        <translation>Transmission format:</translation>
    </message>
    <message>
        <source>Funkcja</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Globalny zasięg haseł użytkowników</source>
        <translation>User codes global in scope</translation>
    </message>
    <message>
        <source>Godzina:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gong</source>
        <translation>Chime</translation>
    </message>
    <message>
        <source>Głośnik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Głośność:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Głośny alarm sabotażow tylko w czuwaniu</source>
        <translation>Loud tamper alarm only when armed</translation>
    </message>
    <message>
        <source>Hasła komunkacji zawarte w danych centrali są takie same, jak w danych innego systemu alarmowego, lub są to hasła fabryczne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hasło domyślne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hasło komunikacji centrali:</source>
        <translation>Panel communication password:</translation>
    </message>
    <message>
        <source>Hasło komunikacji komp.:</source>
        <translation>Computer communication password:</translation>
    </message>
    <message>
        <source>Hasło musi mieć co najmniej 4 znaki.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hasło programu</source>
        <translation>Program password</translation>
    </message>
    <message>
        <source>Hasło serwisowe</source>
        <translation>Service password</translation>
    </message>
    <message>
        <source>Hasło:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I Z TAKIM SAMYM IDENTYFIKATOREM CENTRALI.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ident. zdarzeń</source>
        <translation>Event ident.</translation>
    </message>
    <message>
        <source>Identyfikator centrali:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identyfikatory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ilość dzwonków:</source>
        <translation>Number of rings:</translation>
    </message>
    <message>
        <source>Ilość kolejek:</source>
        <translation>Number of rounds:</translation>
    </message>
    <message>
        <source>Importuj dane DOS</source>
        <translation>Import DOS data</translation>
    </message>
    <message>
        <source>Impulsowe</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>Informacja</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Informacje</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Inicjalizacja:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inicjowanie modemu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jak zakończyć pracę w trybie On-Line?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jest czuwanie ciche</source>
        <translation>Armed quietly</translation>
    </message>
    <message>
        <source>Jest połączenie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jest sygnał.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jeszcze raz:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KOD</source>
        <translation>CODE</translation>
    </message>
    <message>
        <source>Kasowanie alarmu</source>
        <translation>Alarm reset</translation>
    </message>
    <message>
        <source>Kasowanie możliwe tylko w połączeniu z centralą Vela.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kasuj zdarzenia w Vela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kasuje pamięć zdarzeń! </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Katalog danych systemów alarmowych:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klawisz %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kod powrotu po alarmowaniu (RESTORE AFTER BELL)</source>
        <translation>Restore code after the bell (RESTORE AFTER BELL)</translation>
    </message>
    <message>
        <source>Kod powrotu po skasowaniu alarmu (REATORE AFTER DISARM)</source>
        <translation>Restore code after the alarm reset (RESTORE AFTER DISARM)</translation>
    </message>
    <message>
        <source>Kody  - wejścia</source>
        <translation>Codes  - inputs</translation>
    </message>
    <message>
        <source>Kody  - wejścia/strefy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kody - strefy</source>
        <translation>Codes - partitions</translation>
    </message>
    <message>
        <source>Kody - system</source>
        <translation>Codes - system</translation>
    </message>
    <message>
        <source>Kody czuwań/alarmów</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kody zdarzeń</source>
        <translation>Event codes</translation>
    </message>
    <message>
        <source>Kody zdarzeń systemowych</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kody zdarzeń wejść</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komunikacja</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Komunikat</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Komunikat serwisowy po alarmie sabotażowym</source>
        <translation>Service message after a tamper alarm</translation>
    </message>
    <message>
        <source>Komunikat stanu strefy</source>
        <translation>Partition state message</translation>
    </message>
    <message>
        <source>Komunikaty pagerów</source>
        <translation>Pager messages</translation>
    </message>
    <message>
        <source>Konfiguracja</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Koniec</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Koniec awarii</source>
        <translation>Trouble end</translation>
    </message>
    <message>
        <source>Koniec awarii drukarki</source>
        <translation>Printer trouble end</translation>
    </message>
    <message>
        <source>Koniec awarii wyjścia 1</source>
        <translation>Output 1 trouble end</translation>
    </message>
    <message>
        <source>Koniec awarii wyjścia 2</source>
        <translation>Output 2 trouble end</translation>
    </message>
    <message>
        <source>Koniec awarii wyjścia 3</source>
        <translation>Output 3 trouble end</translation>
    </message>
    <message>
        <source>Koniec awarii wyjścia 4</source>
        <translation>Output 4 trouble end</translation>
    </message>
    <message>
        <source>Koniec awarii zas. manip.</source>
        <translation>Keypad power trouble end</translation>
    </message>
    <message>
        <source>Koniec downloadingu</source>
        <translation>Downloading end</translation>
    </message>
    <message>
        <source>Koniec nar. wejść</source>
        <translation>Input violation end</translation>
    </message>
    <message>
        <source>Koniec sabotażu</source>
        <translation>Tamper end</translation>
    </message>
    <message>
        <source>Koniec trybu serwisowego</source>
        <translation>Service mode end</translation>
    </message>
    <message>
        <source>Kontroler Systemu Bezprzewodowego</source>
        <translation>Wireless System Controller</translation>
    </message>
    <message>
        <source>Kontroler Systemu Bezprzewodowego nie jest połączony.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrolowana przy zał. czuwania (PRIORITY)</source>
        <translation>Checked when arming (PRIORITY)</translation>
    </message>
    <message>
        <source>Kontroluj sygnały centrali tel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontynuować?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konwertuj do wersji +</source>
        <translation>Convert to version +</translation>
    </message>
    <message>
        <source>Konwertuj do wersji -</source>
        <translation>Convert to version -</translation>
    </message>
    <message>
        <source>Konwertuj wersję danych do TarnV</source>
        <translation>Convert data version to TarnV</translation>
    </message>
    <message>
        <source>Korekta zegara</source>
        <translation>Clock correction</translation>
    </message>
    <message>
        <source>LED %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED ALARM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED ALARM A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED ALARM B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED AWARIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED DOZÓR A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED DOZÓR B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED PROGRAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED ZASILANIE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liczniki wejść liczących</source>
        <translation>Counting input counters</translation>
    </message>
    <message>
        <source>Licznikowa L1</source>
        <translation>Counting L1</translation>
    </message>
    <message>
        <source>Licznikowa L2</source>
        <translation>Counting L2</translation>
    </message>
    <message>
        <source>Licznikowa L3</source>
        <translation>Counting L3</translation>
    </message>
    <message>
        <source>Licząca</source>
        <translation>Counting</translation>
    </message>
    <message>
        <source>Linia: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista zdarzeń</source>
        <translation>Event list</translation>
    </message>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lokalizacja danych:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Losuj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODEM: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maks. czas braku nar.</source>
        <translation>Max. time without violation</translation>
    </message>
    <message>
        <source>Maks. czas nar.</source>
        <translation>Max. violation time</translation>
    </message>
    <message>
        <source>Maksimum licznika</source>
        <translation>Counter maximum</translation>
    </message>
    <message>
        <source>Manipulator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manipulatory LCD</source>
        <translation>LCD keypads</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max. powtarzania telefonowania w jednej kolejce:</source>
        <translation>Max. call repeats in one round:</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mira - RS232</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mira - RS232(TTL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mira bez manip.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>Modem</translation>
    </message>
    <message>
        <source>Modem gotowy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modem na </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modem nie gotowy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moduł GSM</source>
        <translation>GSM module</translation>
    </message>
    <message>
        <source>Moduł GSM nie jest połączony.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitorowanie</source>
        <translation>Monitoring</translation>
    </message>
    <message>
        <source>Monitorowanie radiowe</source>
        <translation>Radio monitoring</translation>
    </message>
    <message>
        <source>Monitorowanie radiowe przez systemowe radio VISONIC</source>
        <translation>Radio monitoring through the VISONIC system radio</translation>
    </message>
    <message>
        <source>Naciśnij klawisz &quot;Połącz&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Najnowsze wersje programów są dostępne na:  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Należące do strefy:</source>
        <translation>Belonging to partition:</translation>
    </message>
    <message>
        <source>Napis w czasie na wyjście</source>
        <translation>Text during exit time</translation>
    </message>
    <message>
        <source>Naruszenie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Naruszenie wejścia</source>
        <translation>Input violation</translation>
    </message>
    <message>
        <source>Narzędzia</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Natychmiastowa</source>
        <translation>Instant</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Nazwa strefy</source>
        <translation>Partition name</translation>
    </message>
    <message>
        <source>Nazwa użytkownika</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nazwa wejścia</source>
        <translation>Input name</translation>
    </message>
    <message>
        <source>Nazwa wyjścia</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>Nazwa:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Nazwy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nazwy Użytkowników</source>
        <translation>User Names</translation>
    </message>
    <message>
        <source>Nazwy i komunikaty</source>
        <translation>Names and messages</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Nie licz błędnych haseł</source>
        <translation>Do not count wrong codes</translation>
    </message>
    <message>
        <source>Nie monitoruj, gdy naruszono w czasie na wejście (ABORT DELAY)</source>
        <translation>Do not monitor when violated during entry time (ABORT DELAY)</translation>
    </message>
    <message>
        <source>Nie można odczytać danych.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie odczytano danych.</source>
        <translation>No data read.</translation>
    </message>
    <message>
        <source>Nie programować</source>
        <translation>Do not program</translation>
    </message>
    <message>
        <source>Nie przerywaj komunikacji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie zapisano listy zdarzeń do pliku: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie zapisano pliku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie zapisano zdarzeń: w pamięci centrali nie znaleziono ostatniego zdarzenia.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie załączaj czuwania przy awarii akumulatora</source>
        <translation>Do not arm with a battery trouble</translation>
    </message>
    <message>
        <source>Nie zgłoszono awarii.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie zmieniono hasła.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie znaleziono pliku definicji centrali wersji </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nienaładowany akumulator</source>
        <translation>Battery not charged</translation>
    </message>
    <message>
        <source>Niepoprawna nazwa katalogu danych: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niepoprawny adres: %1. Podaj rfc2217://HOST:PORT lub tcp://HOST:PORT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niewykorz.</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Niewykorzystane</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nowe Hasło:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nowe hasła</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nowy</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nr telefonu do centrali:</source>
        <translation>Panel telephone no.:</translation>
    </message>
    <message>
        <source>Nr telefonu do komputera:</source>
        <translation>Computer telephone no.:</translation>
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
        <source>Numer telefonu:</source>
        <translation>Telephone number:</translation>
    </message>
    <message>
        <source>Numery telefonów</source>
        <translation>Telephone numbers</translation>
    </message>
    <message>
        <source>O programie...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obchód str.</source>
        <translation>Partition guard tour</translation>
    </message>
    <message>
        <source>Obraz danych (1024 bajty)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obrazy danych</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obsługa innych stref</source>
        <translation>Control of other partitions</translation>
    </message>
    <message>
        <source>Obsługa modułu ster. tel.</source>
        <translation>Telephone control module</translation>
    </message>
    <message>
        <source>Obwodowa</source>
        <translation>Perimeter</translation>
    </message>
    <message>
        <source>Oczekiwanie na sygnał central...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Od dnia:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odbieranie telefonu</source>
        <translation type="unfinished"></translation>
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
        <source>Odblok.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odblokowanie linii</source>
        <translation>Line unbypass</translation>
    </message>
    <message>
        <source>Odczyt</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Odczyt awarii...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczyt zdarzeń</source>
        <translation>Read events</translation>
    </message>
    <message>
        <source>Odczyt: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczytano dane centrali.</source>
        <translation>Panel data read.</translation>
    </message>
    <message>
        <source>Odczytano dane manipulatora LCD strefy </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczytano listę zdarzeń centrali.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Odebranie telefonu...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odebrano sygnał dzwonka...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odebrano sygnał z centrali.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odebrano zgłoszenie centrali</source>
        <translation>Panel call received</translation>
    </message>
    <message>
        <source>Odebrano zgłoszenie centrali alarmowej </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odebrano zgłoszenie urządzenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odpowiadanie na tel.</source>
        <translation>Answering calls</translation>
    </message>
    <message>
        <source>Odłącz akumulator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odświeżenie za %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ogranicz ilość alarmów do 3 z jednej linii</source>
        <translation>Limit alarms to 3 from one line</translation>
    </message>
    <message>
        <source>Ograniczenie ilości wyśw. wejść</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Okres zawieszania monitorowania:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Okresowa transmisja testowa</source>
        <translation>Periodic test transmission</translation>
    </message>
    <message>
        <source>On-Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opcje</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Opcje / Strefy</source>
        <translation>Options / Partitions</translation>
    </message>
    <message>
        <source>Opcje / Strefy / Nazwy</source>
        <translation>Options / Partitions / Names</translation>
    </message>
    <message>
        <source>Opcje / Wejścia / Wyjścia</source>
        <translation>Options / Inputs / Outputs</translation>
    </message>
    <message>
        <source>Opcje dialera</source>
        <translation>Dialler options</translation>
    </message>
    <message>
        <source>Opcje drukowania</source>
        <translation>Printing options</translation>
    </message>
    <message>
        <source>Opcje manipulatora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opcje serwisowe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opcje stref</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opcje strefy/manipulatora</source>
        <translation>Partition/keypad options</translation>
    </message>
    <message>
        <source>Oprócz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opóźnienie</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Opóźnienie awarii tel.:</source>
        <translation>Telephone trouble delay:</translation>
    </message>
    <message>
        <source>Opóźnienie awarii zas. AC</source>
        <translation>AC power trouble delay</translation>
    </message>
    <message>
        <source>Opóźnienie sygn.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opóźnienie zgłoszenia awarii zasilania AC:</source>
        <translation>AC power trouble report delay:</translation>
    </message>
    <message>
        <source>Opóźniona</source>
        <translation>Delayed</translation>
    </message>
    <message>
        <source>Opóźniona wewn.</source>
        <translation>Delayed internal</translation>
    </message>
    <message>
        <source>Opóźniona z syg.</source>
        <translation>Delayed with signal</translation>
    </message>
    <message>
        <source>Oraz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ostrzeżenie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Otwórz</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Otwórz plik danych</source>
        <translation>Open data file</translation>
    </message>
    <message>
        <source>Otwórz...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PROG.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pamięć alarmu</source>
        <translation>Alarm memory</translation>
    </message>
    <message>
        <source>Pamięć alarmu pożarowego</source>
        <translation>Fire alarm memory</translation>
    </message>
    <message>
        <source>Pamięć awarii</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parametry globalne</source>
        <translation>Global parameters</translation>
    </message>
    <message>
        <source>Parametry identyfikacji:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parzystość</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Pauza: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plik</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Plik jest otwarty w innym programie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plik tekstowy (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plik:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pliki definicji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Po </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Po usłyszeniu sygnału modemu wybierz w centrali funkcję serwisową</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Po usłyszeniu sygnału modemu załącz zasilanie centrali alarmowej.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Po&amp;moc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Podaj adres sieciowy portu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Podpowiedź</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Podwójne wywołanie</source>
        <translation>Double call</translation>
    </message>
    <message>
        <source>Podwójny komunikat</source>
        <translation>Double message</translation>
    </message>
    <message>
        <source>Podświetlenie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Podświetlenie  LCD:</source>
        <translation>LCD  backlight:</translation>
    </message>
    <message>
        <source>Podświetlenie klawiszy</source>
        <translation>Key backlight</translation>
    </message>
    <message>
        <source>Pokaż hasło</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Pokaż hasło (przytrzymaj)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pol.</source>
        <translation>Pol.</translation>
    </message>
    <message>
        <source>Polecenie resetu:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pomiń zdarz. nie akcept. przez S1</source>
        <translation>Skip events not accepted by S1</translation>
    </message>
    <message>
        <source>Pomiń zdarz. nie akcept. przez S2</source>
        <translation>Skip events not accepted by S2</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Port RS-232</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port RS-232 jest zamknięty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port przez sieć: rfc2217://HOST:PORT (RFC 2217, program ustawia linię) lub tcp://HOST:PORT (bez ustawień linii). Puste: port szeregowy komputera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Potwierdz. monitoringu</source>
        <translation>Monitoring acknowl.</translation>
    </message>
    <message>
        <source>Potwierdzenie zał/wył.</source>
        <translation>Arm/disarm confirmation</translation>
    </message>
    <message>
        <source>Potwierdź klawiszem OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Powiadamianie</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>Powiadamianie słowne</source>
        <translation>Voice notification</translation>
    </message>
    <message>
        <source>Powiadamianie telefoniczne</source>
        <translation>Telephone notification</translation>
    </message>
    <message>
        <source>Powrót zasilania AC</source>
        <translation>AC power restored</translation>
    </message>
    <message>
        <source>Powtarza...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Powtarzam.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pozostaw tryb On-Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połącz lokalnie z...</source>
        <translation>Connect locally to...</translation>
    </message>
    <message>
        <source>Połącz modem ze złączem telefonicznym centrali zgodnie z opisem w instrukcji.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połącz z Tarn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączenie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączono lokalnie z centralą Mira.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączono z %1 (RFC 2217</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączono z %1, serwer nie odpowiada na negocjację RFC 2217.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączono z %1: połączenie bez Telnetu, ustawień linii nie można przesłać (ustawia je konwerter).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączono z Tarn.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pożar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefiksy dla formatu Telim</source>
        <translation>Prefixes for the Telim format</translation>
    </message>
    <message>
        <source>Problem z zegarem RTC</source>
        <translation>RTC clock problem</translation>
    </message>
    <message>
        <source>Problemy z transm. do stacji</source>
        <translation>Problems with transm. to the station</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Program serwisowy do odczytu, edycji i zapisu konfiguracji central alarmowych Tarn, Mira i Vela oraz modułu GSM Gatra, kontrolera Hubra i odbiorników Radex.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program. zegara RTC</source>
        <translation>RTC clock set</translation>
    </message>
    <message>
        <source>Przed odczytem zdarzeń zapisz dane centrali na dysku!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Przepełnienie bufora stacji</source>
        <translation>Station buffer overflow</translation>
    </message>
    <message>
        <source>Przepisano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Przepisywanie plików danych...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Przerwano transmisję.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Przerwij</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Przerwij transmisję</source>
        <translation>Stop transmission</translation>
    </message>
    <message>
        <source>Przez kabel RS-232 odczyt i zapis są możliwe tylko dla central Tarn.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Przełącznik BI</source>
        <translation>BI switch</translation>
    </message>
    <message>
        <source>Przełącznik MONO</source>
        <translation>MONO switch</translation>
    </message>
    <message>
        <source>Przełącznik linii tel.</source>
        <translation>Telephone line switch</translation>
    </message>
    <message>
        <source>Przydział do strefy</source>
        <translation>Assigned to partition</translation>
    </message>
    <message>
        <source>Przywróć</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pulsujące</source>
        <translation>Pulsing</translation>
    </message>
    <message>
        <source>Płynie czas na wejście</source>
        <translation>Entry time running</translation>
    </message>
    <message>
        <source>Płynie czas na wyjście</source>
        <translation>Exit time running</translation>
    </message>
    <message>
        <source>RS-232</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RT&amp;S </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart centrali</source>
        <translation>Panel restart</translation>
    </message>
    <message>
        <source>Rozłączenie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozłączono.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SYSTEM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sabotaż</source>
        <translation>Tamper</translation>
    </message>
    <message>
        <source>Sabotaż </source>
        <translation>Tamper </translation>
    </message>
    <message>
        <source>Sabotaż wejść</source>
        <translation>Input tamper</translation>
    </message>
    <message>
        <source>Serwer nie potwierdził ustawień linii.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serwer nie przyjął ustawień %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serwis</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Skasowano alarm</source>
        <translation>Alarm reset</translation>
    </message>
    <message>
        <source>Skasować pamięć zdarzeń centrali?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sortowanie w/g ident. do Stacji 1</source>
        <translation>Sorting by ident. to Station 1</translation>
    </message>
    <message>
        <source>Sortowanie w/g ident. do Stacji 2</source>
        <translation>Sorting by ident. to Station 2</translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spacja lub podwójne kliknięcie: zmienia blok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprawdź hasło komputera i spróbuj jeszcze raz!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St&amp;op Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stacja</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Stacja %1:</source>
        <translation>Station %1:</translation>
    </message>
    <message>
        <source>Stacja 1</source>
        <translation>Station 1</translation>
    </message>
    <message>
        <source>Stacja 1 albo Stacja 2</source>
        <translation>Station 1 or Station 2</translation>
    </message>
    <message>
        <source>Stacja 1:</source>
        <translation>Station 1:</translation>
    </message>
    <message>
        <source>Stacja 2</source>
        <translation>Station 2</translation>
    </message>
    <message>
        <source>Stacja 2:</source>
        <translation>Station 2:</translation>
    </message>
    <message>
        <source>Stacja monitorująca</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stacja1 i Stacja2</source>
        <translation>Station1 and Station2</translation>
    </message>
    <message>
        <source>Stacje</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>Stacje i opcje</source>
        <translation>Stations and options</translation>
    </message>
    <message>
        <source>Stan alarmu</source>
        <translation>Alarm state</translation>
    </message>
    <message>
        <source>Stan alarmu pożarowego</source>
        <translation>Fire alarm state</translation>
    </message>
    <message>
        <source>Stan awari</source>
        <translation>Trouble state</translation>
    </message>
    <message>
        <source>Stan systemu</source>
        <translation>System state</translation>
    </message>
    <message>
        <source>Stan wejścia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start downloadingu</source>
        <translation>Downloading start</translation>
    </message>
    <message>
        <source>Start odczytu zdarzeń. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start odczytu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start trybu serwisowego</source>
        <translation>Service mode start</translation>
    </message>
    <message>
        <source>Start zapisu. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start łączności...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strefa</source>
        <translation>Partition</translation>
    </message>
    <message>
        <source>Strefa %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strefa %1 (GOTO %1)</source>
        <translation>Partition %1 (GOTO %1)</translation>
    </message>
    <message>
        <source>Strefa 1 (GOTO 1)</source>
        <translation>Partition 1 (GOTO 1)</translation>
    </message>
    <message>
        <source>Strefa 2 (GOTO 2)</source>
        <translation>Partition 2 (GOTO 2)</translation>
    </message>
    <message>
        <source>Strefa 3 (GOTO 3)</source>
        <translation>Partition 3 (GOTO 3)</translation>
    </message>
    <message>
        <source>Strefa 4 (GOTO 4)</source>
        <translation>Partition 4 (GOTO 4)</translation>
    </message>
    <message>
        <source>Strefa w czuwaniu</source>
        <translation>Partition armed</translation>
    </message>
    <message>
        <source>Strefa: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strefy</source>
        <translation>Partitions</translation>
    </message>
    <message>
        <source>Stron:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strona: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sygn. AWARII</source>
        <translation>TROUBLE signal</translation>
    </message>
    <message>
        <source>Sygn. GONGU</source>
        <translation>CHIME signal</translation>
    </message>
    <message>
        <source>Sygn. WEJŚCIA</source>
        <translation>Signal ENTRY</translation>
    </message>
    <message>
        <source>Sygn. WYJŚCIA</source>
        <translation>Signal EXIT</translation>
    </message>
    <message>
        <source>Sygn. wejść cicha/głośna</source>
        <translation>Input signalling quiet/loud</translation>
    </message>
    <message>
        <source>Sygnalizacja awarii do skasowania</source>
        <translation>Trouble signalled until reset</translation>
    </message>
    <message>
        <source>Sygnalizacja: LED</source>
        <translation>Signalling: LED</translation>
    </message>
    <message>
        <source>Sygnalizacja: przekaźnik</source>
        <translation>Signalling: relay</translation>
    </message>
    <message>
        <source>Sygnalizuj czas na wyjście</source>
        <translation>Signal exit time</translation>
    </message>
    <message>
        <source>Sygnalizuje GONG w manipulatorze (CHIME)</source>
        <translation>Keypad CHIME</translation>
    </message>
    <message>
        <source>Symbol stanu wejścia:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syntezer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>System alarmowy:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System w stanie normalnym</source>
        <translation>System in normal state</translation>
    </message>
    <message>
        <source>Szczegóły</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Są zablokowane wejścia</source>
        <translation>Inputs bypassed</translation>
    </message>
    <message>
        <source>TELEFON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TELEFONUJE DO: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ta operacja w sesji modemowej jest możliwa tylko dla central Tarn, Mira i Vela.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ta wersja programu wymaga nowszej wersji pliku </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tablica HEX</source>
        <translation>HEX table</translation>
    </message>
    <message>
        <source>Tablica zapisu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tak</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Tarn (RS-232, bez użycia manipulatora)</source>
        <translation>Tarn (RS-232, without a keypad)</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Telefonowanie</source>
        <translation>Dialling</translation>
    </message>
    <message>
        <source>Telim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telim (bez tonu)</source>
        <translation>Telim (no tone)</translation>
    </message>
    <message>
        <source>Telim Prefix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test co:</source>
        <translation>Test every:</translation>
    </message>
    <message>
        <source>Testuj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testy</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Tonowe</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>Transmisja</source>
        <translation>Transmission</translation>
    </message>
    <message>
        <source>Transmisja na OUT5/6</source>
        <translation>Transmission on OUT5/6</translation>
    </message>
    <message>
        <source>Transmisja testowa</source>
        <translation>Test transmission</translation>
    </message>
    <message>
        <source>Transmisje testowe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trwa transmisja danych: plik danych można zmienić po jej zakończeniu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tryb ON-LINE</source>
        <translation>ON-LINE mode</translation>
    </message>
    <message>
        <source>Tryb On-Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tryb Serwisowy tylko w jednej strefie</source>
        <translation>Service mode in one partition only</translation>
    </message>
    <message>
        <source>Tryb serwisowy niedostępny w czuwaniu</source>
        <translation>Service mode unavailable when armed</translation>
    </message>
    <message>
        <source>Tylko</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tylko Stacja 1</source>
        <translation>Station 1 only</translation>
    </message>
    <message>
        <source>Tylko Stacja 2</source>
        <translation>Station 2 only</translation>
    </message>
    <message>
        <source>Tylko w połączeniu z centralą Vela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ Reakcji</source>
        <translation>Response Type</translation>
    </message>
    <message>
        <source>Typ linii</source>
        <translation>Line type</translation>
    </message>
    <message>
        <source>Typ pagera:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ wyjścia:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typy zdarzeń</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UWAGA!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UWAGA: dużo błędów transmisji.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uprawnienia użytkownika</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uruchom funkcję serwisową </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uruchom tryb serwisowy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uruchomienie modemu...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UsersRecordKey is too short to protect the users' table; the built-in key is used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ustawić zegar centrali na czas komputera?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utracono połączenie z centralą.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uwaga: program automatycznie </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uwagi</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Uwagi:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Użyj programu Panlink64 do łączności z tą centralą!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Użytkownicy programu</source>
        <translation>Program users</translation>
    </message>
    <message>
        <source>Użytkownik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Użytkownik: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vela - RS232(TTL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W KATALOGU DANYCH NIE MA CENTRALI W TEJ WERSJI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W&amp;ybierz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wczytaj dane monitorowania</source>
        <translation>Load monitoring data</translation>
    </message>
    <message>
        <source>Wczytaj dane monitorowania z innego systemu:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wczytanie danych z innego systemu alarmowego spowoduje </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wczytano dane monitorowania.</source>
        <translation>Monitoring data loaded.</translation>
    </message>
    <message>
        <source>Wejścia</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Wejścia / Wyjścia</source>
        <translation>Inputs / Outputs</translation>
    </message>
    <message>
        <source>Wejścia/Wyjścia</source>
        <translation>Entry/Exit</translation>
    </message>
    <message>
        <source>Wejścia/Wyjścia finalna</source>
        <translation>Entry/Exit final</translation>
    </message>
    <message>
        <source>Wejście sterujące CTL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wejście zał./wył.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wejście/Wyjście (Obchód)</source>
        <translation>Entry/Exit (Guard tour)</translation>
    </message>
    <message>
        <source>Wejść</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Wersja danych różni się od aktualnej wersji centrali.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wersja: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weryfikacja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Witam użytkownika:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wpisz hasło:</source>
        <translation>Enter the password:</translation>
    </message>
    <message>
        <source>Wpisz nazwę pliku listingu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wprowadzone klawisze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wsk. czuw. wszystkiego</source>
        <translation>All armed indicator</translation>
    </message>
    <message>
        <source>Wsk. czuwania z blok. we.</source>
        <translation>Armed with bypass indicator</translation>
    </message>
    <message>
        <source>Wsk. trybu serwisowego</source>
        <translation>Service mode indicator</translation>
    </message>
    <message>
        <source>Wskaźnik BLOKOWAŃ</source>
        <translation>BYPASS indicator</translation>
    </message>
    <message>
        <source>Wskaźnik GOTOWY</source>
        <translation>READY indicator</translation>
    </message>
    <message>
        <source>Wskaźnik awarii linii tel.</source>
        <translation>Telephone line trouble indicator</translation>
    </message>
    <message>
        <source>Wskaźnik czasu na wej.</source>
        <translation>Entry time indicator</translation>
    </message>
    <message>
        <source>Wskaźnik czasu na wyj.</source>
        <translation>Exit time indicator</translation>
    </message>
    <message>
        <source>Wskaźnik czuwania</source>
        <translation>Armed indicator</translation>
    </message>
    <message>
        <source>Wskaźnik czuwania cichego</source>
        <translation>Quiet arming indicator</translation>
    </message>
    <message>
        <source>Wskaźnik czuwania głośnego</source>
        <translation>Loud arming indicator</translation>
    </message>
    <message>
        <source>Wskaźnik nienał. akum.</source>
        <translation>Battery not charged indicator</translation>
    </message>
    <message>
        <source>Wskaźnik telefonowania</source>
        <translation>Dialling indicator</translation>
    </message>
    <message>
        <source>Wszystko</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Wybieranie</source>
        <translation>Dialling</translation>
    </message>
    <message>
        <source>Wybieranie impulsowe</source>
        <translation>Pulse dialling</translation>
    </message>
    <message>
        <source>Wybierz</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Wybierz...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>Wybrano numer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wybór wejść:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyczyść</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wydruk</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Wydruk do pliku PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wydruk do pliku tekstowego</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wydruk zdarzeń obiektu: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wydruki</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyjścia</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Wyjście</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Wyjście </source>
        <translation>Output </translation>
    </message>
    <message>
        <source>Wyjście %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyjście alarmowe OUT1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyjście programowalne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyjście z programu</source>
        <translation>Exit the program</translation>
    </message>
    <message>
        <source>Wyjście zał./wył.</source>
        <translation>Output on/off</translation>
    </message>
    <message>
        <source>Wykonać zapis wszystkich danych?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wysłano polecenie rozłączenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wysłano polecenie zawieszenia łączności.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyzwalanie</source>
        <translation>Triggering</translation>
    </message>
    <message>
        <source>Wył.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Wył. czuw. strefy wewn.</source>
        <translation>Internal partition disarmed</translation>
    </message>
    <message>
        <source>Wył. czuwania i alarmu</source>
        <translation>Disarm and alarm off</translation>
    </message>
    <message>
        <source>Wyłącz zasilanie sieciowe centrali.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyłącz. czuwanie</source>
        <translation>Disarming</translation>
    </message>
    <message>
        <source>Wyłączenie czuwania</source>
        <translation>Disarming</translation>
    </message>
    <message>
        <source>Wyłączono czuwanie</source>
        <translation>Disarmed</translation>
    </message>
    <message>
        <source>Wyświetlane w manip. LED:</source>
        <translation>Shown on LED keypads:</translation>
    </message>
    <message>
        <source>Wyświetlanie wejść</source>
        <translation>Input display</translation>
    </message>
    <message>
        <source>Wyświetlanie zegara</source>
        <translation>Clock display</translation>
    </message>
    <message>
        <source>Właściciel</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Właściciel:</source>
        <translation>Owner:</translation>
    </message>
    <message>
        <source>Właściwości</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZASIL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZASILANIE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zablok. alarm MEDYCZNY</source>
        <translation>MEDICAL alarm locked</translation>
    </message>
    <message>
        <source>Zablok. alarm NAPAD</source>
        <translation>HOLD-UP alarm locked</translation>
    </message>
    <message>
        <source>Zablok. alarm POŻAR</source>
        <translation>FIRE alarm locked</translation>
    </message>
    <message>
        <source>Zablokowane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zablokowanie linii</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zajętość bufora</source>
        <translation>Buffer use</translation>
    </message>
    <message>
        <source>Zakończ komunikację</source>
        <translation>End communication</translation>
    </message>
    <message>
        <source>Zakończenie zapisu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zakończenie łączności</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zakończono połączenie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zakres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zakres wydruku:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zalecana jest zamiana haseł na inne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapis</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Zapis niemożliwy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapis: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapisano dane do centrali.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapisano dane manipulatora LCD strefy </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapisać odczytane dane na dysku? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapisać zmiany do pliku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zapisz jako</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Zapisz jako...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Zapisz wydruk w pliku PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zasilanie</source>
        <translation>Power supply</translation>
    </message>
    <message>
        <source>Zasilanie czujek poż.</source>
        <translation>Fire detector power</translation>
    </message>
    <message>
        <source>Zasilanie w czuwaniu</source>
        <translation>Power when armed</translation>
    </message>
    <message>
        <source>Zasilanie z resetem</source>
        <translation>Power with reset</translation>
    </message>
    <message>
        <source>Zatrz.</source>
        <translation>Latch</translation>
    </message>
    <message>
        <source>Zawieszanie monitorowania</source>
        <translation>Monitoring suspension</translation>
    </message>
    <message>
        <source>Zawieszenie łączności</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zawieszono połączenie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zawieś</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zaznaczenie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zał.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Zał. czuw. strefy wewn.</source>
        <translation>Internal partition armed</translation>
    </message>
    <message>
        <source>Zał. czuw. z blokadą</source>
        <translation>Armed with bypass</translation>
    </message>
    <message>
        <source>Zał. czuwania cichego</source>
        <translation>Quiet arming</translation>
    </message>
    <message>
        <source>Zał. czuwanie</source>
        <translation>Arming</translation>
    </message>
    <message>
        <source>Zał. czuwanie ciche</source>
        <translation>Quiet arming</translation>
    </message>
    <message>
        <source>Zał/wył czuwanie</source>
        <translation>Arm/disarm</translation>
    </message>
    <message>
        <source>Załóż zworkę na kołki RESET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Załącz zasilanie centrali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Załączenie czuwania</source>
        <translation>Arming</translation>
    </message>
    <message>
        <source>Załączono czuwanie</source>
        <translation>Armed</translation>
    </message>
    <message>
        <source>Załączono czuwanie ciche</source>
        <translation>Armed quietly</translation>
    </message>
    <message>
        <source>Zdarz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zdarzenia</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Zdarzenia:</source>
        <translation>Events:</translation>
    </message>
    <message>
        <source>Zdejmij zworkę z kołków RESET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zdejmij zworkę z kołków RESET.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zegar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zmiana hasła</source>
        <translation>Password change</translation>
    </message>
    <message>
        <source>Zmiany w pliku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zmieniono hasło.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zrzut pamięci (2048 bajtów)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zła jakość transmisji lub błędne hasło komputera !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>_LCD_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>`: odświeża listę</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bez daty i czasu</source>
        <translation>without date and time</translation>
    </message>
    <message>
        <source>bez komunikatu</source>
        <translation>no message</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>brak obciążenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>brak połączenia w ciągu %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>central alarmowych muszą znajdować </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>co:</source>
        <translation>every:</translation>
    </message>
    <message>
        <source>dane nie odchodzą od %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dni</source>
        <translation>d.</translation>
    </message>
    <message>
        <source>dzwonkach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dźwięki: głośniej</source>
        <translation>sounds: louder</translation>
    </message>
    <message>
        <source>dźwięki: wyższy ton</source>
        <translation>sounds: higher tone</translation>
    </message>
    <message>
        <source>dźwięki: załączone</source>
        <translation>sounds: on</translation>
    </message>
    <message>
        <source>format: 1 Sty 12:00:00</source>
        <translation>format: 1 Jan 12:00:00</translation>
    </message>
    <message>
        <source>format: 1 Sty, 00 12:00</source>
        <translation>format: 1 Jan, 00 12:00</translation>
    </message>
    <message>
        <source>gdy czuwa:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>godz.</source>
        <translation>h</translation>
    </message>
    <message>
        <source>identyfikuje centrale alarmowe </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jest już uruchomiony</source>
        <translation>is already running</translation>
    </message>
    <message>
        <source>kept in the data file only; it never travels to or from the panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept in the data file; the panel sends it but a write never changes it there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>komunikat tekstowy</source>
        <translation>text message</translation>
    </message>
    <message>
        <source>lokalnie</source>
        <translation>locally</translation>
    </message>
    <message>
        <source>min.</source>
        <translation>min.</translation>
    </message>
    <message>
        <source>ms.</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>na dysku. Wszystkie zbiory danych </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>na podstawie ich danych zapisanych </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nie można połączyć (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nie zostaną zapisane: brak prawa zapisu danych na dysk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nieznana nazwa komputera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no configuration map for this kind of device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such field in this configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nowszej niż</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o godzinie:</source>
        <translation>at:</translation>
    </message>
    <message>
        <source>odebrano błędny nagłówek.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oprócz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oraz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pager kom.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plików</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>połączenie odrzucone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>połączenie zamknięte przez drugą stronę</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>połączenie zerwane (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>przeciążone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sek.</source>
        <translation>s</translation>
    </message>
    <message>
        <source>sek./24h</source>
        <translation>s/24h</translation>
    </message>
    <message>
        <source>serwer nie obsługuje opcji COM-PORT (RFC 2217); połączenie bez ustawień linii daje nazwa %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serwer nie odpowiedział na negocjację RFC 2217 w ciągu %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>się w jednym katalogu określonym powyżej.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stan wejść - w/g LCD</source>
        <translation>input state - as LCD</translation>
    </message>
    <message>
        <source>stan wejść - w/g Tarn</source>
        <translation>input state - as Tarn</translation>
    </message>
    <message>
        <source>stałe</source>
        <translation>steady</translation>
    </message>
    <message>
        <source>stałe 1</source>
        <translation>steady 1</translation>
    </message>
    <message>
        <source>stałe 1/2</source>
        <translation>steady 1/2</translation>
    </message>
    <message>
        <source>tylko</source>
        <translation>only</translation>
    </message>
    <message>
        <source>typu A</source>
        <translation>type A</translation>
    </message>
    <message>
        <source>typu B</source>
        <translation>type B</translation>
    </message>
    <message>
        <source>w okresie: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wyłączone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wyśw. kom. w/g priorytetów</source>
        <translation>show messages by priority</translation>
    </message>
    <message>
        <source>wyświetlaj czas na wyjście</source>
        <translation>show exit time</translation>
    </message>
    <message>
        <source>włączone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zawierających tekst:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zdalnie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zgaszona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ŁĄCZENIE Z NUMEREM: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Łączenie z %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>świeci</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
