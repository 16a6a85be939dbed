// The Czech texts of the program that reach the translator, by where they are shown.

#include "I18nCompleteness.h"

#include "audio/AudioTexts.h"
#include "measurement/FileIo.h"
#include "measurement/SystemReasons.h"
#include "runs/RunMessages.h"

#include <algorithm>

namespace ventrolla::test {

const std::vector<std::string>& KnownCzechTexts()
{
    static const std::vector<std::string> texts = {
        // Main window menus.
        "Soubor", "Otevřít", "Analyzovat", "Ukonči aplikaci",
        "Language", "English", "Česky", "Slovenčina",
        "Informace",
        // Main window buttons: caption, tooltip.
        "Otevři soubor", "Otevře audio vzorek WAV nebo digitální vzorek DIG",
        "Analyzuj", "Provede analýzu vzorku",
        "Ulož digitálně", "Uloží soubor jako digitální audiovzorek WAV (např pro import do Stradomat)",
        "Ulož digitálně 2", "Uloží vzorek digitálně jako DIG (300x menší velikost než audio vzorek)",
        "Export data", "Exportuje data pro graf",
        "Export graf", "Uloží graf ve formátu BMP",
        "Tisk výsledků", "Vytiskne výsledky",
        "Konec",
        "Vypočti výkon", "Vypočte výkon a kroutící moment",
        // Frame of the data analysis.
        "[ Analýza dat ]", "Čas v sekundách >", "^ O t á č k y", "Expert",
        "Hodnota špičky >", "Klidová hodnota <", "po dobu               vzorků",
        "Přesnost:", "[ Analyzuji ]",
        // Frame of the power characteristics and the vehicle data.
        "[ Výkonové charakteristiky ]", "Otáčky >", "Zobrazit v ",
        "^ V ý k o n", "^ M o m e n t",
        "Stálý převod:", "Převod stupně:", "Rozměr kola:", "Váha vozu v kg:",
        "Teplota vzduchu:", "Čelní plocha vozu:", "Tlak vzduchu hpa:", "Koeficient tření:",
        "Nadmořská výška:", "Ztráty v %", "Impulzů za otáčku:",
        // Signal view, pulse view, data grid frame, enlarged chart.
        "[ Signal ]", "Digitální signál", "TTL logika", "Invertovat",
        "[ Impulzy ]", "[ Data ]", "[ Výkonová charakteristika ]",
        // Progress captions.
        "[ Analyzuji... ]", "[ Analýza chyb... ]", "[ Ukládám... ]",
        "[ Převádím na 8bitů 44kHz Mono ... ]",
        // Limit check messages.
        "Hranice špičky musí být mezi 1-128",
        "Hranice klidu musí být mezi 1-128",
        "Počet vzorků pro klid musí být mezi 1-100",
        "Hodnota špicky musí být vyšší než hodnota klidu",
        // Maximum labels of the power chart ("Max " + unit + ":").
        "Max kW:", "Max HP:", "Max PS:", "Max Nm:",
        // Grid headers and the grid's context menu.
        "Čas", "Otáčky", "Výkon", "Moment",
        "Obnov nastavení", "Ulož nastavení", "Zavři menu", "menu",
        // Printed report and its preview window.
        "výsledky testu", "Soubor: ", "Maximální výkon", "Maximální moment", "při", " otáčkách",
        "Vytištěno:", "Výstup hodnot", "Tisk",
        // About window.
        "O aplikaci...", "[ Nápověda ]", "Nápověda", "Historie verzí", "OK", "by Helvorant",
        "Programy na zakázku pro firmy i jednotlivce", "Kontakt: info@helvorant.example",
        "Novinky a další programy najdete na webu", "www.helvorant.example",
        // The line naming a written file; the progress and cancel of a long curve fit.
        "Zapsáno:", "[ Počítám křivku... ]", "Zrušit",
        // The reasons a power calculation stops, written into the power chart.
        "Výkon nelze spočítat.", "Nepoužitelné číslo v poli", "Křivka otáček nemá použitelný průběh.",
        "Zvolený úsek nedává kladný výkon.", "Výsledek je příliš velký.",
        // The physical model: the correction's name, its own boxes, why it stops, the jump warning.
        "bez korekce", "EHS 80/1269", "Valivý odpor:", "Součinitel rotačních hmot:", "Vlhkost vzduchu v %:",
        "Ve zvoleném úseku je málo použitelných impulzů.", "Ve zvoleném úseku není zrychlení na plný plyn.",
        "Nepravděpodobný skok otáček (prokluz kol nebo spojky)",
        // The menu "Výpočet", the dialog of the model's boxes, the chart's and the report's lines.
        "Výpočet", "Klasický výpočet", "Fyzikální model", "Korekce na normální podmínky", "SAE J1349", "DIN 70020",
        "ISO 1585", "Parametry modelu…", "Parametry modelu", "Korekce:", "Výpočet:", "výchozí", "suchý vzduch",
        // The program's start when its windows' module cannot be loaded.
        "Okna programu nelze spustit", "Složku programu nelze zjistit", "soubor není celá knihovna",
        // The recording window and the import from the menu "Soubor".
        "Nahrávat…", "Importovat…", "Nahrávání", "Vstup:", "Kanál:", "Nejdelší doba v sekundách:", "[ Úroveň ]",
        "Start", "Stop", "Uložit nahrávku jako", "Zvukový záznam WAV", "Zvukové soubory", "Všechny soubory",
        "Importovat zvukový soubor", "[ Importuji... ]",
        // The menu "Běhy", its dialogs and the comparison window (the table's heads are the chart's too).
        "Běhy", "Uložit běh…", "Porovnat běhy…", "Uložit vozidlo…", "Načíst vozidlo…", "Poznámka:", "Vozidlo:",
        "V knihovně není uložené žádné vozidlo.", "Porovnání běhů", "Hledat:", "Vozidlo", "Max. výkon", "Max. moment",
        "Model", "klasický", "fyzikální", "Přejmenovat…", "Poznámka…", "Smazat", "Vrátit smazání", "Exportovat…",
        "Základ:", "(žádný)", "Maxima", "základ", "Vyberte v tabulce až šest běhů k porovnání.",
        "Porovnat lze nejvýše šest běhů.", "Název", "Název:", "Datum",
        // The comparison chart's own lines and the batch command's run library.
        "Točivý moment", "Rozdíl proti", "Žádný běh k porovnání", "Číslo", "Běh uložen v knihovně pod číslem",
        // Several pulls of the physical model: the reasons, the notes, the menu, the dialog's box and hint.
        "Zvolený tah v úseku není.", "Tahy se neshodují (jiné převodové stupně?), zvolte jeden tah.",
        "Použité tahy nemají společný rozsah otáček.",
        "Teplota a tlak vzduchu dávají korekční faktor mimo platný rozsah normy.", "Směry tahů:",
        "Tah se neshoduje s ostatními (jiný převodový stupeň nebo částečný plyn), do průměru nezahrnut.",
        "Tah nebyl zvolen.", "tah", "Volba tahu", "Průměr shodných tahů",
        "neznámé (alternate: střídavě; nebo a/b za každý tah)",
        // Deleting and replacing a vehicle, the questions' answers, the recording window's hints
        // and question, the loaded message of the import and the recording, the pointer to the import.
        "Smazat vozidlo…", "Vozidlo %1 už v knihovně je. Nahradit je?", "Smazat vozidlo %1?", "Ano", "Ne",
        "Záznam byl načten. Zkontrolujte nastavení signálu a proveďte analýzu",
        "Jiné zvukové soubory (i WAV jiného druhu) otevře „Soubor > Importovat…“.",
        "Zkontrolujte, že je vstup připojený a zvukový server běží, a vyberte vstup znovu ze seznamu. Seznam vstupů "
        "se obnovuje sám, když systém vstup přidá nebo odebere.",
        "Nahrávání běží. Zastavit je a zavřít okno?",
        // What the physical model's bands are, on the chart and in the report.
        "pásmo: 95 % nejistota",
        // One unit, the difference's interval, deleted runs, notes, the vehicle boxes in the files.
        "hmotnost", "převody", "pneumatika", "plocha", "ztráty", "teplota", "tlak", "výška", "proti",
        "nejvyšší výkon", "až", "v mezích opakovatelnosti běhů", "interval neznámý, běh bez pásma nejistoty",
        "Odstranit smazané…", "Odstranit natrvalo smazané běhy:", "Smazané běhy nepůjde vrátit.",
        "Smazané běhy odstraněny natrvalo:", "Jednotka:", "Poznámka", "porovnani",
        // Reading a long recording before it is kept.
        "[ Kontroluji nahrávku... ]",
    };
    static const std::vector<std::string> all = [] {
        std::vector<std::string> with = texts;
        // The phrases of the file messages (reading, writing, the standard output).
        for (const std::string_view phrase : FileMessagePhrases())
            with.emplace_back(phrase);
        // Getting the signal in: import and recording (a word shown elsewhere too is listed once).
        for (const std::string_view text : AudioTexts())
            if (std::find(with.begin(), with.end(), text) == with.end())
                with.emplace_back(text);
        // The system's common reasons for a failed file operation.
        for (const std::string_view text : SystemReasonTexts())
            with.emplace_back(text);
        // The phrases of the run library's messages.
        for (const std::string_view phrase : RunMessagePhrases())
            if (std::find(with.begin(), with.end(), phrase) == with.end())
                with.emplace_back(phrase);
        return with;
    }();
    return all;
}

const std::vector<std::string>& AlwaysCzechTexts()
{
    static const std::vector<std::string> texts = {
        "Nahrávka musí být 8bitů nebo 16bitů s frekvencí 22050Hz nebo 44100Hz nekompresovaná",
        "Neplatný vstupní vzorek. Soubor DIG nemá správný formát",
        "Datový soubor byl načten. Zkontrolujte nastavení signálu a proveďte analýzu",
        "Pozor, máte nevhodně zvolené limity pro rozpoznání signálu. Data nelze zpracovat.",
        "novinky:", "Změněno:", "změněno:", "opraveno:",
    };
    return texts;
}

}  // namespace ventrolla::test
