<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Tillview</source>
        <translation>Informazioni su Tillview</translation>
    </message>
    <message>
        <source>Tillview %1</source>
        <translation>Tillview %1</translation>
    </message>
    <message>
        <source>Mirrors the cash register on this screen: its display, its receipt and its keys, and keeps every line it prints in the shop&apos;s journal.</source>
        <translation>Rispecchia il registratore di cassa su questo schermo: il visore, lo scontrino e i tasti, e conserva ogni riga che stampa nel giornale del negozio.</translation>
    </message>
</context>
<context>
    <name>ArticlesEditor</name>
    <message>
        <source>Articles</source>
        <translation>Articoli</translation>
    </message>
    <message>
        <source>Search code or description</source>
        <translation>Cerca codice o descrizione</translation>
    </message>
    <message>
        <source>Search articles</source>
        <translation>Cerca articoli</translation>
    </message>
    <message>
        <source>Article table</source>
        <translation>Tabella degli articoli</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Codice</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descrizione</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prezzo</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>As the register reads it</source>
        <translation>Come lo legge il registratore</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Aggiungi</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>&amp;Import CSV…</source>
        <translation>&amp;Importa CSV…</translation>
    </message>
    <message>
        <source>Import articles</source>
        <translation>Importa articoli</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>&amp;Export CSV…</source>
        <translation>Es&amp;porta CSV…</translation>
    </message>
    <message>
        <source>Export articles</source>
        <translation>Esporta articoli</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>not read: the article table ends before this row</source>
        <translation>non letta: la tabella degli articoli finisce prima di questa riga</translation>
    </message>
    <message>
        <source>The article file is in code page 1252, which cannot hold %1: they are saved as &quot;?&quot;.</source>
        <translation>Il file degli articoli è nella code page 1252, che non può contenere %1: sono salvati come &quot;?&quot;.</translation>
    </message>
    <message>
        <source>Saved; the register&apos;s next article is looked up in it. The previous file is kept as art.bak.</source>
        <translation>Salvato; il prossimo articolo del registratore si cerca qui. Il file precedente è conservato come art.bak.</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>%1 is larger than 10 MB: no article list is so long</source>
        <translation>%1 è più grande di 10 MB: nessun elenco di articoli è così lungo</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 non è un file normale</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds NUL bytes)</source>
        <translation>%1 non è un file di testo (contiene byte NUL)</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>Saved; the register&apos;s next article is looked up in it.</source>
        <translation>Salvato; il prossimo articolo del registratore si cerca qui.</translation>
    </message>
    <message>
        <source>Save the changes to the articles?</source>
        <translation>Salvare le modifiche agli articoli?</translation>
    </message>
    <message>
        <source>Not saved: row %1 would ring another price than it says. %2</source>
        <translation>Non salvato: la riga %1 batterebbe un prezzo diverso da quello scritto. %2</translation>
    </message>
</context>
<context>
    <name>BannerStrip</name>
    <message>
        <source>Demonstration banner</source>
        <translation>Striscione della dimostrazione</translation>
    </message>
    <message>
        <source>Demonstration message</source>
        <translation>Messaggio della dimostrazione</translation>
    </message>
    <message>
        <source>Message scroll bar</source>
        <translation>Barra di scorrimento del messaggio</translation>
    </message>
</context>
<context>
    <name>DeviceErrorBox</name>
    <message>
        <source>&amp;Bring It to the Front</source>
        <translation>Porta in &amp;primo piano</translation>
    </message>
    <message>
        <source>the Tillview of process %1 on %2 is brought to the front</source>
        <translation>il Tillview del processo %1 su %2 è portato in primo piano</translation>
    </message>
</context>
<context>
    <name>JournalBackup</name>
    <message>
        <source>the daily copy of the journal: %1</source>
        <translation>la copia giornaliera del giornale: %1</translation>
    </message>
    <message>
        <source>Back up journal</source>
        <translation>Copia di sicurezza del giornale</translation>
    </message>
    <message>
        <source>Journal (*.sqlite)</source>
        <translation>Giornale (*.sqlite)</translation>
    </message>
    <message>
        <source>The journal is copied to %1.</source>
        <translation>Il giornale è copiato in %1.</translation>
    </message>
    <message>
        <source>Journal backup %1 (read only)</source>
        <translation>Copia del giornale %1 (sola lettura)</translation>
    </message>
    <message>
        <source>Open journal backup</source>
        <translation>Apri una copia del giornale</translation>
    </message>
    <message>
        <source>Journal (*.sqlite);;All files (*)</source>
        <translation>Giornale (*.sqlite);;Tutti i file (*)</translation>
    </message>
</context>
<context>
    <name>JournalReports</name>
    <message>
        <source>Today so far</source>
        <translation>Oggi finora</translation>
    </message>
    <message>
        <source>A day</source>
        <translation>Un giorno</translation>
    </message>
    <message>
        <source>A week</source>
        <translation>Una settimana</translation>
    </message>
    <message>
        <source>A month</source>
        <translation>Un mese</translation>
    </message>
    <message>
        <source>From one day to another</source>
        <translation>Da un giorno a un altro</translation>
    </message>
    <message>
        <source>Figure</source>
        <translation>Voce</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Importo</translation>
    </message>
    <message>
        <source>Count before</source>
        <translation>Numero prima</translation>
    </message>
    <message>
        <source>Amount before</source>
        <translation>Importo prima</translation>
    </message>
    <message>
        <source>Open sale</source>
        <translation>Vendita aperta</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>%1, beside %2</source>
        <translation>%1, accanto a %2</translation>
    </message>
    <message>
        <source>All tills</source>
        <translation>Tutte le casse</translation>
    </message>
    <message>
        <source>Till %1</source>
        <translation>Cassa %1</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Stampa…</translation>
    </message>
    <message>
        <source>Save as PDF…</source>
        <translation>Salva come PDF…</translation>
    </message>
    <message>
        <source>Print the report</source>
        <translation>Stampa il rapporto</translation>
    </message>
</context>
<context>
    <name>JournalVerification</name>
    <message>
        <source>could not be read: %1</source>
        <translation>non si è potuto leggere: %1</translation>
    </message>
    <message>
        <source>the chain is whole (%1)</source>
        <translation>la catena è intatta (%1)</translation>
    </message>
    <message>
        <source>1 fault</source>
        <translation>1 guasto</translation>
    </message>
    <message>
        <source>%1 faults</source>
        <translation>%1 guasti</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>Each line and key the journal keeps carries a hash of itself and of the row before it. Verify walks the whole chain and the rows&apos; numbers, and lists every row changed, missing or put in since it was written. The chain cannot show a journal whose every hash was written again from its first row: a journal server&apos;s copy of the hashes can.</source>
        <translation>Ogni riga e ogni tasto che il giornale conserva porta un hash di sé e della riga precedente. Verifica percorre l&apos;intera catena e i numeri delle righe, ed elenca ogni riga cambiata, mancante o aggiunta da quando è stata scritta. La catena non può mostrare un giornale di cui ogni hash è stato riscritto dalla prima riga: la copia degli hash di un server del giornale sì.</translation>
    </message>
    <message>
        <source>The chain has not been verified here yet.</source>
        <translation>La catena non è ancora stata verificata qui.</translation>
    </message>
    <message>
        <source>Last verified %1.</source>
        <translation>Ultima verifica %1.</translation>
    </message>
    <message>
        <source>Verifying the chain…</source>
        <translation>Verifica della catena in corso…</translation>
    </message>
    <message>
        <source>Verified %1: %2.</source>
        <translation>Verificato %1: %2.</translation>
    </message>
    <message>
        <source>the chain is whole</source>
        <translation>la catena è intatta</translation>
    </message>
</context>
<context>
    <name>JournalWindow</name>
    <message>
        <source>Amount</source>
        <translation>Importo</translation>
    </message>
    <message>
        <source>Adj.</source>
        <translation>Rett.</translation>
    </message>
    <message>
        <source>Sales by department</source>
        <translation>Vendite per reparto</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>Departments 1 to 8; P and a number: a PLU; Adj.: discounts, surcharges and corrections</source>
        <translation>Reparti da 1 a 8; P e un numero: un PLU; Rett.: sconti, maggiorazioni e correzioni</translation>
    </message>
    <message>
        <source>Sales by hour</source>
        <translation>Vendite per ora</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Lettura in corso…</translation>
    </message>
    <message>
        <source>The journal could not be read: %1</source>
        <translation>Non è stato possibile leggere il giornale: %1</translation>
    </message>
    <message>
        <source>open</source>
        <translation>aperto</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>Cassa</translation>
    </message>
    <message>
        <source>Tillview journal</source>
        <translation>Giornale di Tillview</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>Scontrini</translation>
    </message>
    <message>
        <source>Day summary</source>
        <translation>Riepilogo del giorno</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Ricerca</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Rapporti</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esportazione</translation>
    </message>
    <message>
        <source>◀ Earlier</source>
        <translation>◀ Prima</translation>
    </message>
    <message>
        <source>The day before with lines in the journal</source>
        <translation>Il giorno precedente con righe nel giornale</translation>
    </message>
    <message>
        <source>Later ▶</source>
        <translation>Dopo ▶</translation>
    </message>
    <message>
        <source>The day after with lines in the journal</source>
        <translation>Il giorno successivo con righe nel giornale</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Oggi</translation>
    </message>
    <message>
        <source>Till:</source>
        <translation>Cassa:</translation>
    </message>
    <message>
        <source>The tills whose lines the journal server holds</source>
        <translation>Le casse di cui il server del giornale conserva le righe</translation>
    </message>
    <message>
        <source>Day:</source>
        <translation>Giorno:</translation>
    </message>
    <message>
        <source>Receipt</source>
        <translation>Scontrino</translation>
    </message>
    <message>
        <source>Begun</source>
        <translation>Iniziato</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Finito</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totale</translation>
    </message>
    <message>
        <source>Tendered</source>
        <translation>Pagato</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Resto</translation>
    </message>
    <message>
        <source>Text of a line, or an amount such as 1.500</source>
        <translation>Testo di una riga, o un importo come 1.500</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Riga</translation>
    </message>
    <message>
        <source>Open a line to see its receipt</source>
        <translation>Aprire una riga per vederne lo scontrino</translation>
    </message>
    <message>
        <source>Export to a file...</source>
        <translation>Esporta in un file...</translation>
    </message>
    <message>
        <source>Every print line of the days chosen, both included, as CSV (UTF-8, one line a row, with a header row): its number in the journal, local time, receipt, type letter, text, the amount the mirror took and what it did with it, department and sale total.</source>
        <translation>Ogni riga stampata dei giorni scelti, entrambi inclusi, in CSV (UTF-8, una riga per record, con una riga d&apos;intestazione): il suo numero nel giornale, l&apos;ora locale, lo scontrino, la lettera del tipo, il testo, l&apos;importo letto dallo specchio e che uso ne ha fatto, il reparto e il totale della vendita.</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Da</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>All tills</source>
        <translation>Tutte le casse</translation>
    </message>
    <message>
        <source>%1: %2 receipts, total %3</source>
        <translation>%1: %2 scontrini, totale %3</translation>
    </message>
    <message>
        <source>Export the journal</source>
        <translation>Esporta il giornale</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>File CSV (*.csv);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Exporting to %1…</source>
        <translation>Esportazione in %1…</translation>
    </message>
    <message>
        <source>Could not export to %1: %2</source>
        <translation>Impossibile esportare in %1: %2</translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation>Impossibile scrivere %1.</translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <translation>Esportato in %1.</translation>
    </message>
    <message>
        <source>Could not read the whole journal for %1: %2</source>
        <translation>Impossibile leggere tutto il giornale per %1: %2</translation>
    </message>
    <message>
        <source>Print copy…</source>
        <translation>Stampa una copia…</translation>
    </message>
    <message>
        <source>Save copy as PDF…</source>
        <translation>Salva una copia come PDF…</translation>
    </message>
    <message>
        <source>Print a copy of receipt %1</source>
        <translation>Stampa una copia dello scontrino %1</translation>
    </message>
    <message>
        <source>Choose a receipt to print a copy of.</source>
        <translation>Scegliere uno scontrino di cui stampare una copia.</translation>
    </message>
    <message>
        <source>Choose a receipt to save a copy of.</source>
        <translation>Scegliere uno scontrino di cui salvare una copia.</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verifica</translation>
    </message>
</context>
<context>
    <name>KeyWords</name>
    <message>
        <source>Zero</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>One</source>
        <translation>Uno</translation>
    </message>
    <message>
        <source>Two</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>Three</source>
        <translation>Tre</translation>
    </message>
    <message>
        <source>Four</source>
        <translation>Quattro</translation>
    </message>
    <message>
        <source>Five</source>
        <translation>Cinque</translation>
    </message>
    <message>
        <source>Six</source>
        <translation>Sei</translation>
    </message>
    <message>
        <source>Seven</source>
        <translation>Sette</translation>
    </message>
    <message>
        <source>Eight</source>
        <translation>Otto</translation>
    </message>
    <message>
        <source>Nine</source>
        <translation>Nove</translation>
    </message>
    <message>
        <source>Double zero</source>
        <translation>Doppio zero</translation>
    </message>
    <message>
        <source>Triple zero</source>
        <translation>Triplo zero</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Virgola</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Per</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Percento</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Più</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Meno</translation>
    </message>
    <message>
        <source>Paper feed</source>
        <translation>Avanzamento carta</translation>
    </message>
    <message>
        <source>Price look-up</source>
        <translation>Ricerca prezzo (PLU)</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correzione</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Department 1</source>
        <translation>Reparto 1</translation>
    </message>
    <message>
        <source>Department 2</source>
        <translation>Reparto 2</translation>
    </message>
    <message>
        <source>Department 3</source>
        <translation>Reparto 3</translation>
    </message>
    <message>
        <source>Department 4</source>
        <translation>Reparto 4</translation>
    </message>
    <message>
        <source>Department 5</source>
        <translation>Reparto 5</translation>
    </message>
    <message>
        <source>Department 6</source>
        <translation>Reparto 6</translation>
    </message>
    <message>
        <source>Department 7</source>
        <translation>Reparto 7</translation>
    </message>
    <message>
        <source>Department 8</source>
        <translation>Reparto 8</translation>
    </message>
    <message>
        <source>Other payment</source>
        <translation>Altro pagamento</translation>
    </message>
    <message>
        <source>Check payment</source>
        <translation>Pagamento con assegno</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Subtotale</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totale</translation>
    </message>
    <message>
        <source>No sale</source>
        <translation>Apertura cassetto</translation>
    </message>
</context>
<context>
    <name>LinkLampView</name>
    <message>
        <source>not opened yet</source>
        <translation>non ancora aperto</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>collegato</translation>
    </message>
    <message>
        <source>device away</source>
        <translation>dispositivo assente</translation>
    </message>
    <message>
        <source>Register link: %1</source>
        <translation>Collegamento con il registratore: %1</translation>
    </message>
    <message>
        <source> since %1</source>
        <translation> dalle %1</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Porta: %1</translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation>Dispositivo: %1</translation>
    </message>
    <message>
        <source>The library looks for the device again;
keys struck on the panel meanwhile are refused.</source>
        <translation>La libreria cerca di nuovo il dispositivo;
i tasti premuti sul pannello nel frattempo sono rifiutati.</translation>
    </message>
    <message>
        <source>the simulated register</source>
        <translation>il registratore simulato</translation>
    </message>
</context>
<context>
    <name>PanelMenu</name>
    <message>
        <source>&amp;Journal…</source>
        <translation>&amp;Giornale…</translation>
    </message>
    <message>
        <source>&amp;Reports…</source>
        <translation>&amp;Rapporti…</translation>
    </message>
    <message>
        <source>&amp;Articles…</source>
        <translation>&amp;Articoli…</translation>
    </message>
    <message>
        <source>Register &amp;port…</source>
        <translation>&amp;Porta del registratore…</translation>
    </message>
    <message>
        <source>&amp;Shop folder…</source>
        <translation>&amp;Cartella del negozio…</translation>
    </message>
    <message>
        <source>&amp;Back up journal…</source>
        <translation>C&amp;opia di sicurezza del giornale…</translation>
    </message>
    <message>
        <source>&amp;Open journal backup…</source>
        <translation>Apri una copia del giorna&amp;le…</translation>
    </message>
    <message>
        <source>Se&amp;ttings…</source>
        <translation>&amp;Impostazioni…</translation>
    </message>
    <message>
        <source>About T&amp;illview</source>
        <translation>Informazioni su &amp;Tillview</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Tillview menu</source>
        <translation>Menu di Tillview</translation>
    </message>
</context>
<context>
    <name>PcKeyboard</name>
    <message>
        <source>keypad 0</source>
        <translation>tastierino 0</translation>
    </message>
    <message>
        <source>keypad 1</source>
        <translation>tastierino 1</translation>
    </message>
    <message>
        <source>keypad 2</source>
        <translation>tastierino 2</translation>
    </message>
    <message>
        <source>keypad 3</source>
        <translation>tastierino 3</translation>
    </message>
    <message>
        <source>keypad 4</source>
        <translation>tastierino 4</translation>
    </message>
    <message>
        <source>keypad 5</source>
        <translation>tastierino 5</translation>
    </message>
    <message>
        <source>keypad 6</source>
        <translation>tastierino 6</translation>
    </message>
    <message>
        <source>keypad 7</source>
        <translation>tastierino 7</translation>
    </message>
    <message>
        <source>keypad 8</source>
        <translation>tastierino 8</translation>
    </message>
    <message>
        <source>keypad 9</source>
        <translation>tastierino 9</translation>
    </message>
    <message>
        <source>keypad .</source>
        <translation>tastierino .</translation>
    </message>
    <message>
        <source>keypad *</source>
        <translation>tastierino *</translation>
    </message>
    <message>
        <source>keypad +</source>
        <translation>tastierino +</translation>
    </message>
    <message>
        <source>keypad -</source>
        <translation>tastierino -</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Invio</translation>
    </message>
    <message>
        <source>keypad Enter</source>
        <translation>tastierino Invio</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>keypad /</source>
        <translation>tastierino /</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Canc</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Pagina giù</translation>
    </message>
</context>
<context>
    <name>PortChooser</name>
    <message>
        <source>&amp;Choose Port…</source>
        <translation>&amp;Scegli la porta…</translation>
    </message>
    <message>
        <source>free</source>
        <translation>libera</translation>
    </message>
    <message>
        <source>in use by %1</source>
        <translation>in uso da %1</translation>
    </message>
    <message>
        <source>&amp;Use This Port</source>
        <translation>&amp;Usa questa porta</translation>
    </message>
    <message>
        <source>Tillview: the Register&apos;s Port</source>
        <translation>Tillview: la porta del registratore</translation>
    </message>
    <message>
        <source>Is the register&apos;s adapter missing? Plug it in and choose Look Again.</source>
        <translation>Manca l&apos;adattatore del registratore? Collegalo e scegli Cerca di nuovo.</translation>
    </message>
    <message>
        <source>&amp;Look Again</source>
        <translation>&amp;Cerca di nuovo</translation>
    </message>
    <message>
        <source>The simulated register
    to try Tillview without a register</source>
        <translation>Il registratore simulato
    per provare Tillview senza un registratore</translation>
    </message>
    <message>
        <source>Tillview cannot keep the choice: %1.</source>
        <translation>Tillview non può conservare la scelta: %1.</translation>
    </message>
    <message>
        <source>Tillview is already open on this port (process %1)</source>
        <translation>Tillview è già aperto su questa porta (processo %1)</translation>
    </message>
    <message>
        <source>Which port is the register on? Tillview opens it as %1 from now on, and goes on with the same journal and shop folder.</source>
        <translation>Su quale porta si trova il registratore? D&apos;ora in poi Tillview la apre come %1 e prosegue con lo stesso giornale e la stessa cartella del negozio.</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>COPY</source>
        <translation>COPIA</translation>
    </message>
    <message>
        <source>Receipt %1</source>
        <translation>Scontrino %1</translation>
    </message>
    <message>
        <source>, till %1</source>
        <translation>, cassa %1</translation>
    </message>
    <message>
        <source>%1 %2 to %3</source>
        <translation>%1 dalle %2 alle %3</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Salva come PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <translation>File PDF (*.pdf);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Saved as %1.</source>
        <translation>Salvato come %1.</translation>
    </message>
    <message>
        <source>Could not save: %1.</source>
        <translation>Impossibile salvare: %1.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Tillview Settings</source>
        <translation>Impostazioni di Tillview</translation>
    </message>
    <message>
        <source>View size</source>
        <translation>Dimensione della vista</translation>
    </message>
    <message>
        <source>&amp;View size:</source>
        <translation>&amp;Dimensione della vista:</translation>
    </message>
    <message>
        <source>Only the sizes at which the panel fits the screen are offered. The choice is kept for the next start.</source>
        <translation>Sono offerte solo le dimensioni a cui il pannello entra nello schermo. La scelta è conservata per il prossimo avvio.</translation>
    </message>
    <message>
        <source>Folder of the Daily Copies</source>
        <translation>Cartella delle copie giornaliere</translation>
    </message>
    <message>
        <source>&amp;Copy the journal every day</source>
        <translation>&amp;Copia il giornale ogni giorno</translation>
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation>Sce&amp;gli…</translation>
    </message>
    <message>
        <source>Copies &amp;folder:</source>
        <translation>Ca&amp;rtella delle copie:</translation>
    </message>
    <message>
        <source>Copies &amp;kept:</source>
        <translation>Copie conser&amp;vate:</translation>
    </message>
    <message>
        <source>Each day the panel runs, the folder (a USB stick) gets a copy of the journal, journal-YYYY-MM-DD.sqlite, and the oldest copies beyond the number kept are removed. Saved in tillview.conf in the shop folder.</source>
        <translation>Ogni giorno in cui il pannello è in funzione, la cartella (una chiavetta USB) riceve una copia del giornale, journal-AAAA-MM-GG.sqlite, e le copie più vecchie oltre il numero conservato sono rimosse. Salvato in tillview.conf nella cartella del negozio.</translation>
    </message>
    <message>
        <source>Choose the folder of the copies.</source>
        <translation>Scegli la cartella delle copie.</translation>
    </message>
    <message>
        <source>The daily copy is not saved: %1</source>
        <translation>La copia giornaliera non è salvata: %1</translation>
    </message>
</context>
<context>
    <name>ShopCheckBar</name>
    <message>
        <source>… and %1 more (tillview --check-shop lists them all)</source>
        <translation>… e altri %1 (tillview --check-shop li elenca tutti)</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>manca</translation>
    </message>
    <message>
        <source>not a picture that can be read</source>
        <translation>non è un&apos;immagine leggibile</translation>
    </message>
    <message>
        <source>Problems in the shop&apos;s files</source>
        <translation>Problemi nei file del negozio</translation>
    </message>
    <message>
        <source>Some lines of the shop&apos;s files are not used:</source>
        <translation>Alcune righe dei file del negozio non sono usate:</translation>
    </message>
    <message>
        <source>Notes on the shop&apos;s files:</source>
        <translation>Note sui file del negozio:</translation>
    </message>
    <message>
        <source>Open shop folder</source>
        <translation>Apri la cartella del negozio</translation>
    </message>
    <message>
        <source>Dismiss (Esc)</source>
        <translation>Chiudi (Esc)</translation>
    </message>
    <message>
        <source>Hides these notes for good; a new one brings the bar back. tillview --check-shop still lists them all.</source>
        <translation>Nasconde queste note per sempre; una nota nuova fa tornare la barra. tillview --check-shop le elenca comunque tutte.</translation>
    </message>
</context>
<context>
    <name>ShopFolderBox</name>
    <message>
        <source>Shop Folder</source>
        <translation>Cartella del negozio</translation>
    </message>
    <message>
        <source>This shop&apos;s files are in
%1</source>
        <translation>I file di questo negozio sono in
%1</translation>
    </message>
    <message>
        <source>The articles (art), the register&apos;s port (porta), the subtotal&apos;s label (subtot), the demonstration (Demo) and the journal are kept there.</source>
        <translation>Lì sono conservati gli articoli (art), la porta del registratore (porta), l&apos;etichetta del subtotale (subtot), la dimostrazione (Demo) e il giornale.</translation>
    </message>
    <message>
        <source>&amp;Open Folder</source>
        <translation>&amp;Apri la cartella</translation>
    </message>
</context>
<context>
    <name>VideoWindow</name>
    <message>
        <source>On the register&apos;s own keyboard only</source>
        <translation>Solo sulla tastiera del registratore</translation>
    </message>
    <message>
        <source>PC keys: %1</source>
        <translation>Tasti del PC: %1</translation>
    </message>
    <message>
        <source>PC key: %1</source>
        <translation>Tasto del PC: %1</translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Visore</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>%1: no such article; sent to the register&apos;s own table</source>
        <translation>%1: articolo inesistente; inviato alla tabella del registratore</translation>
    </message>
    <message>
        <source>The register came back without the sale it lost: the sale is cleared from the panel and kept in the journal as broken off</source>
        <translation>Il registratore è tornato senza la vendita persa: la vendita è tolta dal pannello e resta nel giornale come interrotta</translation>
    </message>
    <message>
        <source>Another register was chosen mid-sale: the sale is cleared from the panel and kept in the journal as broken off</source>
        <translation>Scelto un altro registratore durante la vendita: la vendita è tolta dal pannello e resta nel giornale come interrotta</translation>
    </message>
    <message>
        <source>Symbol field</source>
        <translation>Campo del simbolo</translation>
    </message>
    <message>
        <source>Receipt</source>
        <translation>Scontrino</translation>
    </message>
    <message>
        <source>Diagnostic text</source>
        <translation>Testo diagnostico</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Spegni</translation>
    </message>
    <message>
        <source>Off: closes the link to the register and ends Tillview</source>
        <translation>Spegni: chiude il collegamento con il registratore e termina Tillview</translation>
    </message>
    <message>
        <source>Demonstration</source>
        <translation>Dimostrazione</translation>
    </message>
    <message>
        <source>Starts and stops the demonstration</source>
        <translation>Avvia e ferma la dimostrazione</translation>
    </message>
    <message>
        <source>Finger on the key used last</source>
        <translation>Dito sull&apos;ultimo tasto usato</translation>
    </message>
    <message>
        <source>Register not connected</source>
        <translation>Registratore non collegato</translation>
    </message>
    <message>
        <source>Demonstration on the Register</source>
        <translation>Dimostrazione sul registratore</translation>
    </message>
    <message>
        <source>The demonstration strikes real keys on the register on %1: the register rings up its sales, prints them and counts them in its totals.</source>
        <translation>La dimostrazione preme tasti veri sul registratore su %1: il registratore batte le vendite, le stampa e le conta nei suoi totali.</translation>
    </message>
    <message>
        <source>Start the demonstration on this register?</source>
        <translation>Avviare la dimostrazione su questo registratore?</translation>
    </message>
    <message>
        <source>&amp;Start the Demonstration</source>
        <translation>&amp;Avvia la dimostrazione</translation>
    </message>
    <message>
        <source>Journal trouble</source>
        <translation>Problema del giornale</translation>
    </message>
    <message>
        <source>No Demonstration</source>
        <translation>Nessuna dimostrazione</translation>
    </message>
    <message>
        <source>This shop has no demonstration: its script, a text file named Demo, is not in the shop folder %1.</source>
        <translation>Questo negozio non ha una dimostrazione: il suo copione, un file di testo chiamato Demo, non è nella cartella del negozio %1.</translation>
    </message>
</context>
<context>
    <name>ViewSizeChoice</name>
    <message>
        <source>&amp;View size</source>
        <translation>&amp;Dimensione della vista</translation>
    </message>
    <message>
        <source>View size</source>
        <translation>Dimensione della vista</translation>
    </message>
</context>
<context>
    <name>articles editor</name>
    <message>
        <source>%1 cannot be edited: %2</source>
        <translation>%1 non si può modificare: %2</translation>
    </message>
    <message>
        <source>%1 was changed on the disk since it was opened: open the editor again</source>
        <translation>%1 è stato cambiato sul disco dopo l&apos;apertura: riaprire l&apos;editor</translation>
    </message>
    <message>
        <source>cannot follow %1: %2</source>
        <translation>impossibile seguire %1: %2</translation>
    </message>
</context>
<context>
    <name>command line</name>
    <message>
        <source>--shop needs a folder</source>
        <translation>--shop richiede una cartella</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot;: give sim (the simulated register) or a device by its absolute path, such as /dev/ttyUSB0</source>
        <translation>--port &quot;%1&quot;: indicare sim (il registratore simulato) o un dispositivo con il suo percorso assoluto, come /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>--output needs a file</source>
        <translation>--output richiede un file</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot;: give a day as YYYY-MM-DD, such as 2025-05-12</source>
        <translation>%1 &quot;%2&quot;: indicare un giorno come AAAA-MM-GG, per esempio 2025-05-12</translation>
    </message>
    <message>
        <source>--till: a till&apos;s name is 1 to 64 characters of UTF-8 with no control characters</source>
        <translation>--till: il nome di una cassa è di 1-64 caratteri UTF-8 senza caratteri di controllo</translation>
    </message>
    <message>
        <source>work in the shop folder DIR (by default the working folder)</source>
        <translation>lavora nella cartella del negozio DIR (per impostazione predefinita la cartella di lavoro)</translation>
    </message>
    <message>
        <source>work in your own shop folder, $XDG_DATA_HOME/tillview (~/.local/share/tillview), made when missing; the menu entry starts Tillview so</source>
        <translation>lavora nella tua cartella del negozio, $XDG_DATA_HOME/tillview (~/.local/share/tillview), creata se manca; la voce di menu avvia Tillview così</translation>
    </message>
    <message>
        <source>for this run, the register is on VALUE: sim (the simulated register) or a serial device by its absolute path, such as /dev/serial/by-id/...</source>
        <translation>per questa esecuzione, il registratore è su VALUE: sim (il registratore simulato) o un dispositivo seriale con il suo percorso assoluto, come /dev/serial/by-id/...</translation>
    </message>
    <message>
        <source>list the serial ports (by-id names first), whether you may open each and which program holds it, and exit</source>
        <translation>elenca le porte seriali (prima i nomi by-id), se puoi aprire ciascuna e quale programma la tiene, ed esce</translation>
    </message>
    <message>
        <source>write the print lines of the shop folder&apos;s journal (its journal server&apos;s, with the till of each line, when it has one) to standard output as CSV (UTF-8, a header row), all days or those of --from and --to, and exit</source>
        <translation>scrive le righe stampate del giornale della cartella del negozio (quello del suo server del giornale, con la cassa di ogni riga, se ne ha uno) sullo standard output in CSV (UTF-8, una riga d&apos;intestazione), tutti i giorni o quelli di --from e --to, ed esce</translation>
    </message>
    <message>
        <source>with --export-journal, one row a receipt instead of one a line</source>
        <translation>con --export-journal, un record per scontrino invece che uno per riga</translation>
    </message>
    <message>
        <source>with --report, write it to FILE instead of standard output</source>
        <translation>con --report, lo scrive in FILE invece che sullo standard output</translation>
    </message>
    <message>
        <source>with --export-journal or --report, the first day (YYYY-MM-DD)</source>
        <translation>con --export-journal o --report, il primo giorno (AAAA-MM-GG)</translation>
    </message>
    <message>
        <source>with --export-journal or --report, the last day (YYYY-MM-DD)</source>
        <translation>con --export-journal o --report, l&apos;ultimo giorno (AAAA-MM-GG)</translation>
    </message>
    <message>
        <source>for this run, forward the journal to the PostgreSQL server VALUE names (a connection string: postgresql://HOST/DATABASE?sslmode=verify-full, or host=HOST dbname=DATABASE), or keep it here alone (local); its password comes from ~/.pgpass or the file PGPASSFILE names, never from VALUE</source>
        <translation>per questa esecuzione, inoltra il giornale al server PostgreSQL indicato da VALUE (una stringa di connessione: postgresql://HOST/DATABASE?sslmode=verify-full, o host=HOST dbname=DATABASE), o lo tiene solo qui (local); la sua password viene da ~/.pgpass o dal file indicato da PGPASSFILE, mai da VALUE</translation>
    </message>
    <message>
        <source>make the journal&apos;s tables on the journal server (--journal, or the shop&apos;s tillview.conf), or bring them up to this version, and exit; run it once as the database&apos;s owner, so that the tills&apos; role need not create anything</source>
        <translation>crea le tabelle del giornale sul server del giornale (--journal, o il tillview.conf del negozio), o le aggiorna a questa versione, ed esce; eseguirlo una volta come proprietario del database, così che il ruolo delle casse non debba creare nulla</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>mostra questo aiuto ed esce</translation>
    </message>
    <message>
        <source>show the version and where the register-interface library is, and exit</source>
        <translation>mostra la versione e dove si trova la libreria d&apos;interfaccia del registratore, ed esce</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argomento inatteso &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unrecognized option &apos;%1&apos;</source>
        <translation>opzione non riconosciuta &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>l&apos;opzione &apos;%1&apos; non accetta valori</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a value: %1 %2</source>
        <translation>l&apos;opzione &apos;%1&apos; richiede un valore: %1 %2</translation>
    </message>
    <message>
        <source>--shop and --user-shop name two shop folders; give one</source>
        <translation>--shop e --user-shop indicano due cartelle del negozio; indicarne una</translation>
    </message>
    <message>
        <source>--from and --to choose the days of --export-journal or --report</source>
        <translation>--from e --to scelgono i giorni di --export-journal o --report</translation>
    </message>
    <message>
        <source>--receipts chooses the rows of --export-journal</source>
        <translation>--receipts sceglie i record di --export-journal</translation>
    </message>
    <message>
        <source>--format and --output choose how --report is written</source>
        <translation>--format e --output scelgono come si scrive --report</translation>
    </message>
    <message>
        <source>--from %1 comes after --to %2</source>
        <translation>--from %1 viene dopo --to %2</translation>
    </message>
    <message>
        <source>Usage: tillview [OPTION]...
Mirror a cash register on a serial port: its keyboard, display and receipt.

Options:
</source>
        <translation>Uso: tillview [OPZIONE]...
Rispecchia un registratore di cassa su una porta seriale: la sua tastiera, il
visore e lo scontrino.

Opzioni:
</translation>
    </message>
    <message>
        <source>The register is on the port &quot;COM&quot; and the number in the shop folder&apos;s file
&quot;porta&quot; (COM2 without it). COM&lt;n&gt; is /dev/ttyS&lt;n-1&gt;, unless the environment
variable REGILINK_COM&lt;n&gt; or the file ~/.config/regilink/ports names another
device or sim.
</source>
        <translation>Il registratore è sulla porta &quot;COM&quot; seguita dal numero nel file &quot;porta&quot; della
cartella del negozio (COM2 senza di esso). COM&lt;n&gt; è /dev/ttyS&lt;n-1&gt;, a meno che la
variabile d&apos;ambiente REGILINK_COM&lt;n&gt; o il file ~/.config/regilink/ports indichi un
altro dispositivo o sim.
</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>cannot make the report: %1</source>
        <translation>impossibile fare il rapporto: %1</translation>
    </message>
    <message>
        <source>(--journal local exports this till&apos;s own journal)</source>
        <translation>(--journal local esporta il giornale di questa cassa)</translation>
    </message>
    <message>
        <source>the receipts are those of this till&apos;s own journal</source>
        <translation>gli scontrini sono quelli del giornale di questa cassa</translation>
    </message>
    <message>
        <source>--till chooses among the tills of a journal server, and this shop has none</source>
        <translation>--till sceglie tra le casse di un server del giornale, e questo negozio non ne ha</translation>
    </message>
    <message>
        <source>cannot export the journal: %1</source>
        <translation>impossibile esportare il giornale: %1</translation>
    </message>
    <message>
        <source>no journal server to set up: give --journal, or &quot;journal = ...&quot; in %1</source>
        <translation>nessun server del giornale da preparare: indicare --journal, o &quot;journal = ...&quot; in %1</translation>
    </message>
    <message>
        <source>cannot connect to the journal server %1: %2</source>
        <translation>impossibile collegarsi al server del giornale %1: %2</translation>
    </message>
    <message>
        <source>register-interface library: %1</source>
        <translation>libreria d&apos;interfaccia del registratore: %1</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>non trovata</translation>
    </message>
    <message>
        <source>--format &quot;%1&quot;: give text, csv or pdf</source>
        <translation>--format &quot;%1&quot;: indicare text, csv o pdf</translation>
    </message>
    <message>
        <source>--backup-journal needs a file</source>
        <translation>--backup-journal vuole un file</translation>
    </message>
    <message>
        <source>write the report of the shop&apos;s sales (today so far, or the days of --from and --to) beside the period before it, of its journal server&apos;s tills when it has one, and exit</source>
        <translation>scrive il rapporto delle vendite del negozio (oggi finora, o i giorni di --from e --to) accanto al periodo precedente, delle casse del suo server del giornale quando ne ha uno, ed esce</translation>
    </message>
    <message>
        <source>with --report: text (the default), csv (section,name,count,amount) or pdf (with --output)</source>
        <translation>con --report: text (il predefinito), csv (section,name,count,amount) o pdf (con --output)</translation>
    </message>
    <message>
        <source>list every problem in the shop folder&apos;s data files, one FILE:LINE: problem line each, and exit: 1 when a line or a file will not be used as written, 0 when there are only notes</source>
        <translation>elenca ogni problema nei file di dati della cartella del negozio, una riga FILE:LINE: problema ciascuno, ed esce: 1 quando una riga o un file non sarà usato come scritto, 0 quando ci sono solo note</translation>
    </message>
    <message>
        <source>copy the shop&apos;s journal to FILE, consistent even while Tillview runs, and exit; FILE appears only once the copy is whole</source>
        <translation>copia il giornale del negozio in FILE, coerente anche mentre Tillview è in funzione, ed esce; FILE compare solo quando la copia è completa</translation>
    </message>
    <message>
        <source>the journal server %1 knows no till &quot;%2&quot; (it holds no till&apos;s lines yet)</source>
        <translation>il server del giornale %1 non conosce la cassa &quot;%2&quot; (non ha ancora righe di nessuna cassa)</translation>
    </message>
    <message>
        <source>the journal server %1 knows no till &quot;%2&quot; (its tills: %3)</source>
        <translation>il server del giornale %1 non conosce la cassa &quot;%2&quot; (le sue casse: %3)</translation>
    </message>
    <message>
        <source> (--journal local reports this till&apos;s own journal)</source>
        <translation> (--journal local fa il rapporto del giornale di questa cassa)</translation>
    </message>
    <message>
        <source>--till &quot;%1&quot; chooses among the tills of a journal server, and this shop has none</source>
        <translation>--till &quot;%1&quot; sceglie tra le casse di un server del giornale, e questo negozio non ne ha</translation>
    </message>
    <message>
        <source>this build of Tillview writes no PDF</source>
        <translation>questa versione di Tillview non scrive PDF</translation>
    </message>
    <message>
        <source>walk the chain of hashes over the journal (the journal server&apos;s, each till&apos;s, when the shop has one) and its sequence numbers; print one line per fault (seq N: changed, seq N..M: missing, seq N: inserted) and exit 1, or a one-line summary and exit 0</source>
        <translation>percorre la catena di hash sul giornale (quello del server del giornale, di ogni cassa, se il negozio ne ha uno) e i suoi numeri di sequenza; stampa una riga per guasto (seq N: cambiata, seq N..M: mancanti, seq N: aggiunta) ed esce con 1, o un riepilogo di una riga ed esce con 0</translation>
    </message>
    <message>
        <source>with --export-journal, --report or --verify-journal from a journal server, the till NAME alone (every till without it)</source>
        <translation>con --export-journal, --report o --verify-journal da un server del giornale, solo la cassa NAME (ogni cassa senza)</translation>
    </message>
    <message>
        <source>--till chooses the till of --export-journal, --report or --verify-journal</source>
        <translation>--till sceglie la cassa di --export-journal, --report o --verify-journal</translation>
    </message>
    <message>
        <source>cannot verify the journal: %1</source>
        <translation>impossibile verificare il giornale: %1</translation>
    </message>
    <message>
        <source>cannot connect to the journal server %1: %2 (--journal local verifies this till&apos;s own journal)</source>
        <translation>impossibile collegarsi al server del giornale %1: %2 (--journal local verifica il giornale di questa cassa)</translation>
    </message>
    <message>
        <source>The journal server %1 holds no till&apos;s rows yet</source>
        <translation>Il server del giornale %1 non ha ancora righe di nessuna cassa</translation>
    </message>
    <message>
        <source>till %1 on %2: %3</source>
        <translation>cassa %1 su %2: %3</translation>
    </message>
    <message>
        <source>the journal server %1 %2</source>
        <translation>il server del giornale %1 %2</translation>
    </message>
    <message>
        <source>The journal server %1 %2.</source>
        <translation>Il server del giornale %1 %2.</translation>
    </message>
    <message>
        <source>--format pdf writes a file: give --output FILE</source>
        <translation>--format pdf scrive un file: indica --output FILE</translation>
    </message>
</context>
<context>
    <name>journal</name>
    <message>
        <source>The journal was damaged: it is kept as %1 and a new journal was started; numbering goes on from row %2, receipt %3.</source>
        <translation>Il giornale era danneggiato: è conservato come %1 ed è stato iniziato un nuovo giornale; la numerazione prosegue dalla riga %2, scontrino %3.</translation>
    </message>
    <message>
        <source>%1 was made by an older Tillview and cannot be brought up to date: %2</source>
        <translation>%1 è stato creato da un Tillview più vecchio e non può essere aggiornato: %2</translation>
    </message>
    <message>
        <source>there is no journal %1 yet</source>
        <translation>non c&apos;è ancora un giornale %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 non è un file normale</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>impossibile aprire %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a Tillview journal</source>
        <translation>%1 non è un giornale di Tillview</translation>
    </message>
    <message>
        <source>the journal is not open</source>
        <translation>il giornale non è aperto</translation>
    </message>
    <message>
        <source>cannot read the journal: %1</source>
        <translation>impossibile leggere il giornale: %1</translation>
    </message>
    <message>
        <source>no folder of the user&apos;s to keep them in</source>
        <translation>nessuna cartella dell&apos;utente in cui conservarle</translation>
    </message>
    <message>
        <source>%1 lines the journal would not take are kept in %2; the next start writes them to the journal</source>
        <translation>%1 righe che il giornale non ha accettato sono conservate in %2; il prossimo avvio le scrive nel giornale</translation>
    </message>
    <message>
        <source>%1 lines could not be kept (%2)</source>
        <translation>%1 righe non hanno potuto essere conservate (%2)</translation>
    </message>
    <message>
        <source>the lines kept at the last end cannot be taken in: %1</source>
        <translation>le righe conservate all&apos;ultima chiusura non possono essere riprese: %1</translation>
    </message>
    <message>
        <source>%1 lines of %2 cannot be read; the file is kept as %3</source>
        <translation>%1 righe di %2 non possono essere lette; il file è conservato come %3</translation>
    </message>
    <message>
        <source>%1 lines kept at the last end are written to the journal, in order</source>
        <translation>%1 righe conservate all&apos;ultima chiusura sono scritte nel giornale, in ordine</translation>
    </message>
    <message>
        <source>every line that waited is written</source>
        <translation>ogni riga in attesa è scritta</translation>
    </message>
    <message>
        <source>%1 could not be kept</source>
        <translation>%1 non hanno potuto essere conservate</translation>
    </message>
    <message>
        <source>writing again</source>
        <translation>scrive di nuovo</translation>
    </message>
    <message>
        <source>cannot write the export</source>
        <translation>impossibile scrivere l&apos;esportazione</translation>
    </message>
    <message>
        <source>cannot make %1: %2</source>
        <translation>impossibile creare %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a file of waiting rows</source>
        <translation>%1 non è un file di righe in attesa</translation>
    </message>
    <message>
        <source>The journal is locked by another program: its lines wait and are written when it is free. Close the program that has %1 open.</source>
        <translation>Il giornale è bloccato da un altro programma: le sue righe attendono e sono scritte quando è libero. Chiudere il programma che ha aperto %1.</translation>
    </message>
    <message>
        <source>The disk is full: the journal&apos;s lines wait until there is room. Delete or move files you do not need from that disk.</source>
        <translation>Il disco è pieno: le righe del giornale attendono finché c&apos;è spazio. Eliminare o spostare da quel disco i file che non servono.</translation>
    </message>
    <message>
        <source>The journal %1 was made by a newer Tillview and is left as it is: its lines wait. Use that newer Tillview on this shop folder.</source>
        <translation>Il giornale %1 è stato creato da un Tillview più recente e resta com&apos;è: le sue righe attendono. Usare quel Tillview più recente su questa cartella del negozio.</translation>
    </message>
    <message>
        <source>The journal %1 is damaged and cannot be moved aside: its lines wait. Let your account write the shop folder, so that a new journal can be started.</source>
        <translation>Il giornale %1 è danneggiato e non può essere messo da parte: le sue righe attendono. Permettere al proprio account di scrivere nella cartella del negozio, così che si possa iniziare un nuovo giornale.</translation>
    </message>
    <message>
        <source>The journal %1 cannot be written: its lines wait. Let your account write the shop folder, and see that its disk is there and not read-only.</source>
        <translation>Il giornale %1 non può essere scritto: le sue righe attendono. Permettere al proprio account di scrivere nella cartella del negozio, e controllare che il suo disco sia collegato e non in sola lettura.</translation>
    </message>
    <message>
        <source>seq %1: changed</source>
        <translation>seq %1: cambiata</translation>
    </message>
    <message>
        <source>seq %1: inserted</source>
        <translation>seq %1: aggiunta</translation>
    </message>
    <message>
        <source>seq %1: missing</source>
        <translation>seq %1: mancante</translation>
    </message>
    <message>
        <source>seq %1..%2: missing</source>
        <translation>seq %1..%2: mancanti</translation>
    </message>
    <message>
        <source>the chain&apos;s last row is not recorded (chain_head is missing)</source>
        <translation>l&apos;ultima riga della catena non è registrata (manca chain_head)</translation>
    </message>
    <message>
        <source>no rows yet</source>
        <translation>ancora nessuna riga</translation>
    </message>
    <message>
        <source>%1 rows, %2</source>
        <translation>%1 righe, %2</translation>
    </message>
    <message>
        <source>no chain yet (rows of an older Tillview)</source>
        <translation>ancora nessuna catena (righe di un Tillview più vecchio)</translation>
    </message>
    <message>
        <source>the chain is whole from seq %1</source>
        <translation>la catena è intatta da seq %1</translation>
    </message>
    <message>
        <source>%1 rows before it were kept by an older Tillview without a chain and are not vouched for</source>
        <translation>%1 righe prima di essa sono state conservate da un Tillview più vecchio senza catena e non sono garantite</translation>
    </message>
    <message>
        <source>a chain began afresh at seq %1</source>
        <translation>una catena è ricominciata da seq %1</translation>
    </message>
    <message>
        <source>cannot read the chain&apos;s start and head: %1</source>
        <translation>impossibile leggere l&apos;inizio e la fine della catena: %1</translation>
    </message>
    <message>
        <source>there is no journal %1</source>
        <translation>non c&apos;è un giornale %1</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>impossibile aprire %1</translation>
    </message>
    <message>
        <source>the journal %1 is not open</source>
        <translation>il giornale %1 non è aperto</translation>
    </message>
    <message>
        <source>%1 is of an older Tillview&apos;s layout (%2) and has no chain yet: Tillview adds one when it next opens the journal</source>
        <translation>%1 ha lo schema di un Tillview più vecchio (%2) e non ha ancora una catena: Tillview ne aggiunge una quando apre di nuovo il giornale</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>impossibile leggere %1</translation>
    </message>
    <message>
        <source> (the places before it could not be used: %1)</source>
        <translation> (i posti precedenti non erano utilizzabili: %1)</translation>
    </message>
    <message>
        <source>the damaged journal is kept as %1; %2</source>
        <translation>il giornale danneggiato è conservato come %1; %2</translation>
    </message>
    <message>
        <source>The journal is behind the numbers this till has given (up to row %1, receipt %2, as kept apart from the journal): it was brought back from a backup. It is kept as %3 and a new journal was started; numbering goes on from row %4, receipt %5.</source>
        <translation>Il giornale è indietro rispetto ai numeri già dati da questa cassa (fino alla riga %1, scontrino %2, come conservati a parte dal giornale): è stato ripristinato da una copia. È conservato come %3 ed è stato iniziato un nuovo giornale; la numerazione prosegue dalla riga %4, scontrino %5.</translation>
    </message>
    <message>
        <source>The journal parts from the rows the journal server %1 holds of this till at row %2 (the server holds them up to row %3): it was brought back from a backup, or begun afresh. It is kept as %4 and a new journal was started; numbering goes on from row %5, receipt %6, and the %7 lines from row %2 on go on in it as new rows.</source>
        <translation>Il giornale si separa dalle righe di questa cassa che il server del giornale %1 conserva alla riga %2 (il server le conserva fino alla riga %3): è stato ripristinato da una copia, o ricominciato. È conservato come %4 ed è stato iniziato un nuovo giornale; la numerazione prosegue dalla riga %5, scontrino %6, e le %7 righe dalla riga %2 in poi proseguono in esso come righe nuove.</translation>
    </message>
    <message>
        <source>The journal is new, but this till has given numbers before (up to row %1, receipt %2, as kept apart from the journal): numbering goes on from row %3, receipt %4.</source>
        <translation>Il giornale è nuovo, ma questa cassa ha già dato dei numeri (fino alla riga %1, scontrino %2, come conservati a parte dal giornale): la numerazione prosegue dalla riga %3, scontrino %4.</translation>
    </message>
    <message>
        <source>the numbers given cannot be kept apart from the journal: %1</source>
        <translation>i numeri dati non possono essere conservati a parte dal giornale: %1</translation>
    </message>
    <message>
        <source>seq %1: missing (the head kept in %2 is seq %1)</source>
        <translation>seq %1: mancante (la testa conservata in %2 è seq %1)</translation>
    </message>
    <message>
        <source>seq %1..%2: missing (the head kept in %3 is seq %2)</source>
        <translation>seq %1..%2: mancanti (la testa conservata in %3 è seq %2)</translation>
    </message>
    <message>
        <source>seq %1: changed (the head kept in %2 has another hash)</source>
        <translation>seq %1: cambiata (la testa conservata in %2 ha un altro hash)</translation>
    </message>
    <message>
        <source>receipt %1: figures differ</source>
        <translation>scontrino %1: i totali non corrispondono</translation>
    </message>
    <message>
        <source>day %1: figures differ</source>
        <translation>giorno %1: i totali non corrispondono</translation>
    </message>
</context>
<context>
    <name>journal backup</name>
    <message>
        <source>the disk is full</source>
        <translation>il disco è pieno</translation>
    </message>
    <message>
        <source>cannot write in %1: %2</source>
        <translation>impossibile scrivere in %1: %2</translation>
    </message>
    <message>
        <source>the shop has no journal yet (%1)</source>
        <translation>il negozio non ha ancora un giornale (%1)</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 non è un file normale</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>impossibile aprire %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a Tillview journal</source>
        <translation>%1 non è un giornale di Tillview</translation>
    </message>
    <message>
        <source>cannot name the copy %1: %2</source>
        <translation>impossibile dare il nome alla copia %1: %2</translation>
    </message>
    <message>
        <source>cannot back up the journal to %1: %2</source>
        <translation>impossibile copiare il giornale in %1: %2</translation>
    </message>
    <message>
        <source>%1 is the journal itself</source>
        <translation>%1 è il giornale stesso</translation>
    </message>
    <message>
        <source>%1 is open in %2 (process %3), which would go on writing into the file the copy replaced</source>
        <translation>%1 è aperto in %2 (processo %3), che continuerebbe a scrivere nel file sostituito dalla copia</translation>
    </message>
</context>
<context>
    <name>journal server</name>
    <message>
        <source>the journal server %1 cannot be reached now</source>
        <translation>il server del giornale %1 ora non è raggiungibile</translation>
    </message>
    <message>
        <source>This till&apos;s own journal is shown: %1.</source>
        <translation>È mostrato il giornale di questa cassa: %1.</translation>
    </message>
    <message>
        <source>The journal server %1: connecting.</source>
        <translation>Il server del giornale %1: collegamento in corso.</translation>
    </message>
    <message>
        <source>The journal server %1: connected; this till&apos;s lines go to it.</source>
        <translation>Il server del giornale %1: collegato; le righe di questa cassa vanno a esso.</translation>
    </message>
    <message>
        <source>The journal server %1 cannot be reached: this till&apos;s lines are kept here and sent when it is back.</source>
        <translation>Il server del giornale %1 non è raggiungibile: le righe di questa cassa sono conservate qui e inviate quando torna.</translation>
    </message>
    <message>
        <source>The journal server %1 %2: this till&apos;s lines are kept here and sent once the server takes them.</source>
        <translation>Il server del giornale %1 %2: le righe di questa cassa sono conservate qui e inviate quando il server le accetta.</translation>
    </message>
    <message>
        <source>The journal server %1.</source>
        <translation>Il server del giornale %1.</translation>
    </message>
    <message>
        <source>refused this till&apos;s connection</source>
        <translation>ha rifiutato il collegamento di questa cassa</translation>
    </message>
    <message>
        <source>could not set up the journal&apos;s tables</source>
        <translation>non ha potuto preparare le tabelle del giornale</translation>
    </message>
    <message>
        <source>does not let this till write as &quot;%1&quot; (the server&apos;s owner maps each till&apos;s login role to its name in tillview.till_role)</source>
        <translation>non lascia scrivere questa cassa come &quot;%1&quot; (il proprietario del server associa il ruolo di accesso di ogni cassa al suo nome in tillview.till_role)</translation>
    </message>
    <message>
        <source>does not let this till write the journal</source>
        <translation>non lascia scrivere il giornale a questa cassa</translation>
    </message>
    <message>
        <source>cannot be read by this till</source>
        <translation>non può essere letto da questa cassa</translation>
    </message>
    <message>
        <source>refused this till&apos;s lines</source>
        <translation>ha rifiutato le righe di questa cassa</translation>
    </message>
    <message>
        <source>%1: %2; the journal stays on this PC</source>
        <translation>%1: %2; il giornale resta su questo PC</translation>
    </message>
    <message>
        <source>%1: not a setting (name = value); ignored</source>
        <translation>%1: non è un&apos;impostazione (nome = valore); ignorata</translation>
    </message>
    <message>
        <source>%1: a till&apos;s name is 1 to 64 characters of UTF-8 with no control characters; the default name is used</source>
        <translation>%1: il nome di una cassa è di 1-64 caratteri UTF-8 senza caratteri di controllo; si usa il nome predefinito</translation>
    </message>
    <message>
        <source>%1: no setting is called &quot;%2&quot;; ignored</source>
        <translation>%1: nessuna impostazione si chiama &quot;%2&quot;; ignorata</translation>
    </message>
    <message>
        <source>%1 more problems in %2 are not told</source>
        <translation>altri %1 problemi in %2 non sono riferiti</translation>
    </message>
    <message>
        <source>a connection string that libpq cannot read: give a URI such as postgresql://journal.shop.lan/tillview, or words such as &quot;host=journal.shop.lan dbname=tillview&quot;</source>
        <translation>una stringa di connessione che libpq non sa leggere: indicare un URI come postgresql://journal.shop.lan/tillview, o parole come &quot;host=journal.shop.lan dbname=tillview&quot;</translation>
    </message>
    <message>
        <source>the connection string holds a %1, which Tillview never takes on its command line or in its settings: put it in the password file instead (~/.pgpass, or the file PGPASSFILE names, readable by you alone)</source>
        <translation>la stringa di connessione contiene un %1, che Tillview non accetta mai sulla riga di comando o nelle impostazioni: metterlo invece nel file delle password (~/.pgpass, o il file indicato da PGPASSFILE, leggibile solo da te)</translation>
    </message>
    <message>
        <source>cannot connect to the journal server %1: %2</source>
        <translation>impossibile collegarsi al server del giornale %1: %2</translation>
    </message>
    <message>
        <source>the journal server %1 holds the tables of a newer Tillview</source>
        <translation>il server del giornale %1 ha le tabelle di un Tillview più recente</translation>
    </message>
    <message>
        <source>the journal server %1 holds no journal yet</source>
        <translation>il server del giornale %1 non ha ancora un giornale</translation>
    </message>
    <message>
        <source>the journal server %1 cannot be read: %2</source>
        <translation>il server del giornale %1 non può essere letto: %2</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>impossibile aprire %1</translation>
    </message>
    <message>
        <source>%1 is not a Tillview journal (yet)</source>
        <translation>%1 non è (ancora) un giornale di Tillview</translation>
    </message>
    <message>
        <source>cannot keep the forwarded mark in %1: %2</source>
        <translation>impossibile conservare il segno dell&apos;inoltro in %1: %2</translation>
    </message>
    <message>
        <source>cannot read the forwarded mark: %1</source>
        <translation>impossibile leggere il segno dell&apos;inoltro: %1</translation>
    </message>
    <message>
        <source>cannot write the forwarded mark: %1</source>
        <translation>impossibile scrivere il segno dell&apos;inoltro: %1</translation>
    </message>
    <message>
        <source>no answer from the server</source>
        <translation>nessuna risposta dal server</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memoria esaurita</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>nessuna risposta entro %1 s</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>interrotto</translation>
    </message>
    <message>
        <source>(the password file holds no password for it)</source>
        <translation>(il file delle password non ha una password per esso)</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>non collegato</translation>
    </message>
    <message>
        <source>the connection was lost</source>
        <translation>il collegamento è stato perso</translation>
    </message>
    <message>
        <source>the server takes nothing</source>
        <translation>il server non accetta nulla</translation>
    </message>
    <message>
        <source>the journal server %1 %2</source>
        <translation>il server del giornale %1 %2</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>non può essere letto: %1</translation>
    </message>
    <message>
        <source>holds the tables of a newer Tillview</source>
        <translation>ha le tabelle di un Tillview più recente</translation>
    </message>
    <message>
        <source>holds no journal with a chain (run --journal-setup to bring it up to date)</source>
        <translation>non ha un giornale con la catena (eseguire --journal-setup per aggiornarlo)</translation>
    </message>
    <message>
        <source>holds no till named &quot;%1&quot;</source>
        <translation>non ha una cassa chiamata &quot;%1&quot;</translation>
    </message>
    <message>
        <source>refused this till&apos;s lines, whose chain of hashes or receipt figures do not follow the rows it holds of &quot;%1&quot; (this till&apos;s journal was changed, or another till writes under its name)</source>
        <translation>ha rifiutato le righe di questa cassa, la cui catena di hash o le cui cifre degli scontrini non seguono le righe che conserva di &quot;%1&quot; (il giornale di questa cassa è stato cambiato, o un&apos;altra cassa scrive col suo nome)</translation>
    </message>
    <message>
        <source>holds the journal&apos;s tables, which are ready (layout %1)</source>
        <translation>ha le tabelle del giornale, che sono pronte (schema %1)</translation>
    </message>
    <message>
        <source>holds the tables of a newer Tillview (layout %1)</source>
        <translation>ha le tabelle di un Tillview più recente (schema %1)</translation>
    </message>
    <message>
        <source>lacks the journal&apos;s tables (or an older layout of them), and this till may not make them: the database&apos;s owner makes them with tillview --journal-setup</source>
        <translation>non ha le tabelle del giornale (o ne ha uno schema più vecchio), e questa cassa non può crearle: le crea il proprietario del database con tillview --journal-setup</translation>
    </message>
    <message>
        <source>lacks the keys that keep each row once, on %1: its owner must put them back (as the layout makes them) before any till writes there</source>
        <translation>non ha le chiavi che tengono ogni riga una sola volta, su %1: il suo proprietario deve rimetterle (come le crea lo schema) prima che una cassa vi scriva</translation>
    </message>
    <message>
        <source>has a database in %1, which cannot hold the journal&apos;s tables: make it afresh in UTF8 (createdb -E UTF8 -T template0 --locale C.UTF-8 ...) or LATIN1</source>
        <translation>ha un database in %1, che non può contenere le tabelle del giornale: ricrearlo in UTF8 (createdb -E UTF8 -T template0 --locale C.UTF-8 ...) o LATIN1</translation>
    </message>
    <message>
        <source>The journal server %1 %2: this till&apos;s lines are kept here.</source>
        <translation>Il server del giornale %1 %2: le righe di questa cassa sono conservate qui.</translation>
    </message>
    <message>
        <source>a connection string that libpq cannot read</source>
        <translation>una stringa di connessione che libpq non sa leggere</translation>
    </message>
    <message>
        <source>the journal server %1: %2</source>
        <translation>il server del giornale %1: %2</translation>
    </message>
    <message>
        <source>holds other lines under this till&apos;s name &quot;%1&quot; (another till has the same name): give this till a name of its own in tillview.conf</source>
        <translation>ha altre righe sotto il nome di questa cassa &quot;%1&quot; (un&apos;altra cassa ha lo stesso nome): dare a questa cassa un nome suo in tillview.conf</translation>
    </message>
    <message>
        <source>The journal server %1 was replaced: %2. This till&apos;s lines are kept here and not sent to it; its owner must take it out of use, or make it follow the server that took its place.</source>
        <translation>Il server del giornale %1 è stato sostituito: %2. Le righe di questa cassa sono conservate qui e non gli vengono inviate; il suo proprietario deve metterlo fuori uso, o fargli seguire il server che ne ha preso il posto.</translation>
    </message>
    <message>
        <source>it is timeline %1 of its database, and this till last wrote to timeline %2, which another server (a standby made primary) took on</source>
        <translation>è la linea temporale %1 del suo database, e questa cassa ha scritto per ultimo sulla linea temporale %2, che un altro server (uno standby diventato primario) ha proseguito</translation>
    </message>
    <message>
        <source>rows gone: the server holds figures of this till but none of its rows</source>
        <translation>righe sparite: il server ha i totali di questa cassa ma nessuna delle sue righe</translation>
    </message>
    <message>
        <source>figures differ: the day figures count other paid sales than the receipts</source>
        <translation>i totali non corrispondono: i totali del giorno contano vendite pagate diverse da quelle degli scontrini</translation>
    </message>
    <message>
        <source>seq %1: missing (the till&apos;s journal %2 says it sent it)</source>
        <translation>seq %1: mancante (il giornale della cassa %2 dice di averla inviata)</translation>
    </message>
    <message>
        <source>seq %1..%2: missing (the till&apos;s journal %3 says it sent them)</source>
        <translation>seq %1..%2: mancanti (il giornale della cassa %3 dice di averle inviate)</translation>
    </message>
    <message>
        <source>seq %1: changed (the till&apos;s journal %2 sent it with another hash)</source>
        <translation>seq %1: cambiata (il giornale della cassa %2 l&apos;ha inviata con un altro hash)</translation>
    </message>
</context>
<context>
    <name>link</name>
    <message>
        <source>the register&apos;s wait descriptor failed; polling the register from now on</source>
        <translation>il descrittore d&apos;attesa del registratore non funziona; d&apos;ora in poi il registratore è interrogato a intervalli</translation>
    </message>
    <message>
        <source>the library gave no wait descriptor (code %1); polling the register instead</source>
        <translation>la libreria non ha dato un descrittore d&apos;attesa (codice %1); il registratore è interrogato a intervalli</translation>
    </message>
    <message>
        <source>%1 has no function %2</source>
        <translation>%1 non ha la funzione %2</translation>
    </message>
    <message>
        <source>cannot find %1 beside the program or in LD_LIBRARY_PATH</source>
        <translation>impossibile trovare %1 accanto al programma o in LD_LIBRARY_PATH</translation>
    </message>
    <message>
        <source>cannot load %1: %2</source>
        <translation>impossibile caricare %1: %2</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>errore sconosciuto</translation>
    </message>
</context>
<context>
    <name>output guard</name>
    <message>
        <source>the shop&apos;s journal</source>
        <translation>il giornale del negozio</translation>
    </message>
    <message>
        <source>the journal&apos;s write-ahead log</source>
        <translation>il registro delle scritture del giornale</translation>
    </message>
    <message>
        <source>the journal&apos;s shared memory</source>
        <translation>la memoria condivisa del giornale</translation>
    </message>
    <message>
        <source>the journal&apos;s rollback file</source>
        <translation>il file di ripristino del giornale</translation>
    </message>
    <message>
        <source>the journal&apos;s recovery file</source>
        <translation>il file di recupero del giornale</translation>
    </message>
    <message>
        <source>a data file of the shop</source>
        <translation>un file di dati del negozio</translation>
    </message>
    <message>
        <source>the shop&apos;s settings</source>
        <translation>le impostazioni del negozio</translation>
    </message>
    <message>
        <source>the shop&apos;s lock file</source>
        <translation>il file di blocco del negozio</translation>
    </message>
    <message>
        <source>a file that a running Tillview holds (process %1)</source>
        <translation>un file che un Tillview in esecuzione tiene aperto (processo %1)</translation>
    </message>
    <message>
        <source>will not write over %1: it is %2</source>
        <translation>non scrivo su %1: è %2</translation>
    </message>
</context>
<context>
    <name>ports</name>
    <message>
        <source>a program</source>
        <translation>un programma</translation>
    </message>
    <message>
        <source>another Tillview</source>
        <translation>un altro Tillview</translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <translation>%1 (processo %2)</translation>
    </message>
    <message>
        <source>the simulated register</source>
        <translation>il registratore simulato</translation>
    </message>
    <message>
        <source>%1 is %2 (its default)</source>
        <translation>%1 è %2 (il suo predefinito)</translation>
    </message>
    <message>
        <source>%1 is %2, as %3 says</source>
        <translation>%1 è %2, come dice %3</translation>
    </message>
    <message>
        <source>%1, but you may not use it: it belongs to the group %2.</source>
        <translation>%1, ma non puoi usarla: appartiene al gruppo %2.</translation>
    </message>
    <message>
        <source>You have joined that group since you logged in: log out and in again.</source>
        <translation>Sei entrato in quel gruppo dopo l&apos;accesso: esci e accedi di nuovo.</translation>
    </message>
    <message>
        <source>Add yourself to that group with

    sudo usermod -aG %1 %2

then log out and in again.</source>
        <translation>Aggiungiti a quel gruppo con

    sudo usermod -aG %1 %2

poi esci e accedi di nuovo.</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>un altro programma</translation>
    </message>
    <message>
        <source>%1, but it is in use by %2. Close that program, or choose another port.</source>
        <translation>%1, ma è in uso da %2. Chiudi quel programma, o scegli un&apos;altra porta.</translation>
    </message>
    <message>
        <source>%1, but there is no such serial device.</source>
        <translation>%1, ma quel dispositivo seriale non esiste.</translation>
    </message>
    <message>
        <source>No serial port was found on this computer: is the register&apos;s cable plugged in?</source>
        <translation>Su questo computer non è stata trovata alcuna porta seriale: il cavo del registratore è collegato?</translation>
    </message>
    <message>
        <source>The serial ports on this computer are:</source>
        <translation>Le porte seriali di questo computer sono:</translation>
    </message>
    <message>
        <source>Tillview cannot reach any register: %1.</source>
        <translation>Tillview non può raggiungere alcun registratore: %1.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no port: the file &quot;porta&quot; in the shop folder holds the port&apos;s number, such as 2 for COM2.</source>
        <translation>&quot;%1&quot; non è una porta: il file &quot;porta&quot; nella cartella del negozio contiene il numero della porta, come 2 per COM2.</translation>
    </message>
    <message>
        <source>The setting %1.</source>
        <translation>L&apos;impostazione %1.</translation>
    </message>
    <message>
        <source>%1, but it could not be set up as a serial line (error %2).</source>
        <translation>%1, ma non è stato possibile impostarla come linea seriale (errore %2).</translation>
    </message>
    <message>
        <source>no serial ports found</source>
        <translation>nessuna porta seriale trovata</translation>
    </message>
    <message>
        <source>may open: yes</source>
        <translation>apribile: sì</translation>
    </message>
    <message>
        <source>may open: no (group %1)</source>
        <translation>apribile: no (gruppo %1)</translation>
    </message>
    <message>
        <source>in use: no</source>
        <translation>in uso: no</translation>
    </message>
    <message>
        <source>in use: by %1</source>
        <translation>in uso: da %1</translation>
    </message>
    <message>
        <source>That group may not read and write it, or is kept for administrators: the administrator must change the device&apos;s rights, for instance with this line in /etc/udev/rules.d/70-tillview-register.rules

    %1

then add you to dialout (sudo usermod -aG dialout %2), plug the adapter in again, and you log out and in again.</source>
        <translation>Quel gruppo non può leggerlo e scriverlo, o è riservato agli amministratori: l&apos;amministratore deve cambiare i permessi del dispositivo, per esempio con questa riga in /etc/udev/rules.d/70-tillview-register.rules

    %1

poi aggiungerti a dialout (sudo usermod -aG dialout %2) e ricollegare l&apos;adattatore; tu poi esci e rientri nella sessione.</translation>
    </message>
    <message>
        <source>Tillview is already open on this port (process %1): %2. Use that Tillview, or close it and choose this port again.</source>
        <translation>Tillview è già aperto su questa porta (processo %1): %2. Usare quel Tillview, o chiuderlo e scegliere di nuovo questa porta.</translation>
    </message>
    <message>
        <source>you may open it</source>
        <translation>puoi aprirla</translation>
    </message>
    <message>
        <source>you may not open it yet: your user account must be added to the group %1 (choose it to see how)</source>
        <translation>non puoi ancora aprirla: il tuo account utente va aggiunto al gruppo %1 (sceglila per vedere come)</translation>
    </message>
    <message>
        <source>you may not open it: only the computer&apos;s administrator can allow it (choose it to see how)</source>
        <translation>non puoi aprirla: solo l&apos;amministratore del computer può permetterlo (sceglila per vedere come)</translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>Monday</source>
        <translation>Lunedì</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Martedì</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mercoledì</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Giovedì</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Venerdì</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Sabato</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Domenica</translation>
    </message>
    <message>
        <source>Sales paid</source>
        <translation>Vendite pagate</translation>
    </message>
    <message>
        <source>Sales left open</source>
        <translation>Vendite lasciate aperte</translation>
    </message>
    <message>
        <source>Sales broken off (register lost or changed)</source>
        <translation>Vendite interrotte (registratore perso o cambiato)</translation>
    </message>
    <message>
        <source>Demonstration (left out)</source>
        <translation>Dimostrazione (esclusa)</translation>
    </message>
    <message>
        <source>Cash (TOT), net of change</source>
        <translation>Contanti (TOT), al netto del resto</translation>
    </message>
    <message>
        <source>Check (CHECK)</source>
        <translation>Assegni (CHECK)</translation>
    </message>
    <message>
        <source>Other (MISC)</source>
        <translation>Altri pagamenti (MISC)</translation>
    </message>
    <message>
        <source>Change given</source>
        <translation>Resto dato</translation>
    </message>
    <message>
        <source>Department %1</source>
        <translation>Reparto %1</translation>
    </message>
    <message>
        <source>PLU %1</source>
        <translation>PLU %1</translation>
    </message>
    <message>
        <source>Items as rung (gross)</source>
        <translation>Articoli battuti (lordo)</translation>
    </message>
    <message>
        <source>Negative items</source>
        <translation>Articoli negativi</translation>
    </message>
    <message>
        <source>Adjustments (+, -, %)</source>
        <translation>Rettifiche (+, -, %)</translation>
    </message>
    <message>
        <source>Corrections</source>
        <translation>Correzioni</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>Scontrini</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Pagamenti</translation>
    </message>
    <message>
        <source>Departments and PLUs</source>
        <translation>Reparti e PLU</translation>
    </message>
    <message>
        <source>Adjustments and corrections</source>
        <translation>Rettifiche e correzioni</translation>
    </message>
    <message>
        <source>Sales by hour</source>
        <translation>Vendite per ora</translation>
    </message>
    <message>
        <source>Sales by weekday</source>
        <translation>Vendite per giorno della settimana</translation>
    </message>
    <message>
        <source>Open sales (never counted as sales)</source>
        <translation>Vendite aperte (mai contate come vendite)</translation>
    </message>
    <message>
        <source>Receipt %1 at %2</source>
        <translation>Scontrino %1 alle %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>dal %1 al %2</translation>
    </message>
    <message>
        <source>Report of %1</source>
        <translation>Rapporto: %1</translation>
    </message>
    <message>
        <source>beside %1</source>
        <translation>a confronto: %1</translation>
    </message>
    <message>
        <source>Till %1</source>
        <translation>Cassa %1</translation>
    </message>
    <message>
        <source>All tills</source>
        <translation>Tutte le casse</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Importo</translation>
    </message>
    <message>
        <source>Count before</source>
        <translation>Numero prima</translation>
    </message>
    <message>
        <source>Amount before</source>
        <translation>Importo prima</translation>
    </message>
</context>
<context>
    <name>shop check</name>
    <message>
        <source>an empty line</source>
        <translation>una riga vuota</translation>
    </message>
    <message>
        <source>not code, description, price and department</source>
        <translation>non è codice, descrizione, prezzo e reparto</translation>
    </message>
    <message>
        <source>no code: a code needs a digit from 1 to 9</source>
        <translation>nessun codice: un codice vuole una cifra da 1 a 9</translation>
    </message>
    <message>
        <source>a price beyond 2147483647 or a department beyond -32768 to 32767</source>
        <translation>un prezzo oltre 2147483647 o un reparto fuori da -32768 a 32767</translation>
    </message>
    <message>
        <source> (a comma ends a record unless the whole line stands in double quotes: %1)</source>
        <translation> (una virgola chiude un record, a meno che tutta la riga sia tra virgolette doppie: %1)</translation>
    </message>
    <message>
        <source>; the article table ends here</source>
        <translation>; la tabella degli articoli finisce qui</translation>
    </message>
    <message>
        <source>; the article table ends here, and the %1 lines after it are ignored</source>
        <translation>; la tabella degli articoli finisce qui, e le %1 righe dopo sono ignorate</translation>
    </message>
    <message>
        <source>article %1 has department %2: it needs department 1 or above to be rung up; this line is ignored</source>
        <translation>l&apos;articolo %1 ha il reparto %2: per essere battuto vuole il reparto 1 o più; questa riga è ignorata</translation>
    </message>
    <message>
        <source>the description %1 holds a double quote, which the register cannot take; this line is ignored</source>
        <translation>la descrizione %1 contiene una virgoletta doppia, che il registratore non accetta; questa riga è ignorata</translation>
    </message>
    <message>
        <source>code %1 is already on line %2, which is the one rung up; this line is ignored</source>
        <translation>il codice %1 è già alla riga %2, che è quella battuta; questa riga è ignorata</translation>
    </message>
    <message>
        <source>code %1 is cut to its first %2 characters, %3</source>
        <translation>il codice %1 è tagliato ai suoi primi %2 caratteri, %3</translation>
    </message>
    <message>
        <source>description %1 is printed as %2 (the register takes %3 characters)</source>
        <translation>la descrizione %1 è stampata come %2 (il registratore accetta %3 caratteri)</translation>
    </message>
    <message>
        <source>only the first %1 articles are read; this line and the %2 after it are ignored</source>
        <translation>sono letti solo i primi %1 articoli; questa riga e le %2 dopo sono ignorate</translation>
    </message>
    <message>
        <source>; the file is ignored</source>
        <translation>; il file è ignorato</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no port: give the port&apos;s number, 1 to 9999 (COM2 is 2); the register cannot be reached on &quot;COM%1&quot;</source>
        <translation>&quot;%1&quot; non indica una porta: indicare il numero della porta, da 1 a 9999 (COM2 è 2); il registratore non è raggiungibile su &quot;COM%1&quot;</translation>
    </message>
    <message>
        <source>the subtotal label is blank, which switches every total off: write the text the register begins its subtotal line with, such as SUBTOT</source>
        <translation>l&apos;etichetta del subtotale è vuota, e questo spegne ogni totale: scrivere il testo con cui il registratore inizia la riga del subtotale, come SUBTOT</translation>
    </message>
    <message>
        <source>; the demonstration cannot start</source>
        <translation>; la dimostrazione non può partire</translation>
    </message>
    <message>
        <source>not a Windows bitmap (BMP)</source>
        <translation>non è una bitmap di Windows (BMP)</translation>
    </message>
    <message>
        <source>a damaged Windows bitmap</source>
        <translation>una bitmap di Windows danneggiata</translation>
    </message>
    <message>
        <source>; the panel is shown without its picture</source>
        <translation>; il pannello è mostrato senza la sua immagine</translation>
    </message>
    <message>
        <source>cannot check the shop: %1</source>
        <translation>impossibile controllare il negozio: %1</translation>
    </message>
    <message>
        <source>&quot;pausa %1&quot; waits no time: give the seconds as a number, such as &quot;pausa 2.5&quot;</source>
        <translation>&quot;pausa %1&quot; non attende nulla: indicare i secondi come numero, come &quot;pausa 2.5&quot;</translation>
    </message>
    <message>
        <source>&quot;tasto&quot; without keys strikes nothing</source>
        <translation>&quot;tasto&quot; senza tasti non preme nulla</translation>
    </message>
    <message>
        <source>an empty line, which the demonstration plays as nothing</source>
        <translation>una riga vuota, che la dimostrazione esegue come niente</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no command, so the line does nothing: the commands are pausa, tasto and mess, in small letters</source>
        <translation>&quot;%1&quot; non è un comando, quindi la riga non fa nulla: i comandi sono pausa, tasto e mess, in minuscolo</translation>
    </message>
    <message>
        <source>only the first field is read; &quot;%1&quot; is ignored</source>
        <translation>è letto solo il primo campo; &quot;%1&quot; è ignorato</translation>
    </message>
    <message>
        <source>%1: %2; ignored</source>
        <translation>%1: %2; ignorato</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>non si può leggere (%1)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>non è un file normale</translation>
    </message>
    <message>
        <source>larger than %1 KiB</source>
        <translation>più grande di %1 KiB</translation>
    </message>
    <message>
        <source>; the article table ends here, and the %1 line after it is ignored</source>
        <translation>; la tabella degli articoli finisce qui, e %1 riga dopo è ignorata</translation>
    </message>
    <message>
        <source>the price %1 of article %2 rings as %3: write it in digits alone, in the register&apos;s smallest unit (150 for 1.50 when it counts cents)</source>
        <translation>il prezzo %1 dell&apos;articolo %2 viene battuto come %3: scrivilo solo in cifre, nell&apos;unità più piccola del registratore (150 per 1,50 se conta i centesimi)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is written in UTF-8, but the shop&apos;s files are read as Windows-1252, where it is &quot;%2&quot;: save %3 in Windows-1252 (ANSI, Western European)</source>
        <translation>&quot;%1&quot; è scritto in UTF-8, ma i file del negozio si leggono come Windows-1252, dove diventa &quot;%2&quot;: salva %3 in Windows-1252 (ANSI, Europa occidentale)</translation>
    </message>
    <message>
        <source>; %1 more line(s) have such letters</source>
        <translation>; altre %1 righe hanno lettere così</translation>
    </message>
    <message>
        <source>money decimals = %1: the register&apos;s money has 0, 2 or 3 decimals (2 when its smallest unit is the cent); amounts are shown with %2</source>
        <translation>money decimals = %1: il denaro del registratore ha 0, 2 o 3 decimali (2 se la sua unità più piccola è il centesimo); gli importi sono mostrati con %2</translation>
    </message>
    <message>
        <source>currency = %1: write the currency&apos;s three capital letters, such as EUR; amounts are shown without it</source>
        <translation>currency = %1: scrivi le tre lettere maiuscole della valuta, come EUR; gli importi sono mostrati senza</translation>
    </message>
</context>
<context>
    <name>shop files</name>
    <message>
        <source>cannot write in %1: %2</source>
        <translation>impossibile scrivere in %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossibile scrivere %1: %2</translation>
    </message>
</context>
<context>
    <name>shop folder</name>
    <message>
        <source>the shop folder %1 does not exist</source>
        <translation>la cartella del negozio %1 non esiste</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 non è una cartella</translation>
    </message>
    <message>
        <source>the shop folder %1 cannot be read</source>
        <translation>la cartella del negozio %1 non può essere letta</translation>
    </message>
    <message>
        <source>the shop folder %1 cannot be written: its files are read, but nothing can be kept there</source>
        <translation>la cartella del negozio %1 non può essere scritta: i suoi file sono letti, ma non vi si può conservare nulla</translation>
    </message>
    <message>
        <source>neither XDG_DATA_HOME nor HOME names a folder for your shop</source>
        <translation>né XDG_DATA_HOME né HOME indicano una cartella per il tuo negozio</translation>
    </message>
    <message>
        <source>cannot make your shop folder: %1</source>
        <translation>impossibile creare la tua cartella del negozio: %1</translation>
    </message>
    <message>
        <source>made your shop folder %1; put the files &quot;art&quot;, &quot;porta&quot;, &quot;subtot&quot; and &quot;Demo&quot; there as you need them</source>
        <translation>creata la tua cartella del negozio %1; mettici i file &quot;art&quot;, &quot;porta&quot;, &quot;subtot&quot; e &quot;Demo&quot; quando ti servono</translation>
    </message>
    <message>
        <source>the working folder is gone: %1</source>
        <translation>la cartella di lavoro non esiste più: %1</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, which Tillview does not follow</source>
        <translation>%1 è un collegamento simbolico, che Tillview non segue</translation>
    </message>
    <message>
        <source>cannot use %1: %2</source>
        <translation>impossibile usare %1: %2</translation>
    </message>
    <message>
        <source>Tillview is already running on this shop folder (process %1)</source>
        <translation>Tillview è già in esecuzione su questa cartella del negozio (processo %1)</translation>
    </message>
    <message>
        <source>Tillview is already running on this shop folder</source>
        <translation>Tillview è già in esecuzione su questa cartella del negozio</translation>
    </message>
    <message>
        <source>no lock can be made in %1, which cannot be written: nothing keeps a second Tillview from working there</source>
        <translation>nessun blocco può essere creato in %1, che non può essere scritta: niente impedisce a un secondo Tillview di lavorarci</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 non è un file normale</translation>
    </message>
</context>
<context>
    <name>shop settings</name>
    <message>
        <source>%1 cannot be the folder of the daily copies: it is a full path (beginning with /) on one line, without blanks at its ends</source>
        <translation>%1 non può essere la cartella delle copie giornaliere: è un percorso completo (che comincia con /) su una riga, senza spazi alle estremità</translation>
    </message>
    <message>
        <source>the daily copies kept are from %1 to %2</source>
        <translation>le copie giornaliere conservate sono da %1 a %2</translation>
    </message>
    <message>
        <source>%1: the backup folder is an absolute path; no daily copy is made</source>
        <translation>%1: &quot;backup folder&quot; deve essere un percorso assoluto; non viene fatta alcuna copia giornaliera</translation>
    </message>
    <message>
        <source>%1: backup copies is a number from %2 to %3; %4 are kept</source>
        <translation>%1: &quot;backup copies&quot; deve essere un numero da %2 a %3; se ne conservano %4</translation>
    </message>
</context>
<context>
    <name>start</name>
    <message>
        <source>Tillview cannot start: %1.</source>
        <translation>Tillview non può avviarsi: %1.</translation>
    </message>
    <message>
        <source>journal server: cannot ask %1 where this till&apos;s numbering stopped (%2); the journal numbers on after the damaged journals kept here</source>
        <translation>server del giornale: impossibile chiedere a %1 dove si è fermata la numerazione di questa cassa (%2); il giornale prosegue la numerazione dopo i giornali danneggiati conservati qui</translation>
    </message>
    <message>
        <source>Tillview already runs on this shop folder; its panel is brought to the front</source>
        <translation>Tillview è già in esecuzione su questa cartella del negozio; il suo pannello viene portato in primo piano</translation>
    </message>
    <message>
        <source>%1 is set; opening the register on it</source>
        <translation>%1 è impostata; si apre il registratore su di essa</translation>
    </message>
</context>
</TS>
