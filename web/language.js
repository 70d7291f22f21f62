// The page's own language: English, or Serbo-Croatian in Latin script for a
// browser whose languages ask for it first, and a switch between them that
// the page remembers. The program's texts in the terminal stay as they are.
//
// The Serbo-Croatian page is tagged "sr-Latn": it names the language and
// the script, screen readers find a voice for it, and CLDR (so every engine's
// Intl) takes "sh" and "hbs" for the same tag.
"use strict";

(function () {
  const serboCroatian = "sr-Latn";
  const english = "en";
  const storageKey = "niz.language";
  // Serbian, Croatian, Bosnian, Serbo-Croatian and Montenegrin, in any script
  // or region: the page has the one Latin text for all of them.
  const family = new Set(["sr", "hr", "bs", "sh", "hbs", "cnr"]);

  // The first of the browser's languages that the page has decides.
  function chooseFrom(languages) {
    for (const tag of languages || []) {
      const primary = String(tag).toLowerCase().split(/[-_]/)[0];
      if (family.has(primary)) {
        return serboCroatian;
      }
      if (primary === "en") {
        return english;
      }
    }
    return english;
  }

  // "1 bajt", "2 bajta", "5 bajtova": the noun follows the count's last digits.
  function bytesText(count) {
    const n = Number(count);
    const last = n % 10;
    const lastTwo = n % 100;
    if (last === 1 && lastTwo !== 11) {
      return count + " bajt";
    }
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
      return count + " bajta";
    }
    return count + " bajtova";
  }

  // What to do about each report the program can give, by its code and
  // where it came from, as in the English guide's table.
  const reportHelp = {
    "F6415 OPEN(nizovi)":
      "Datoteka \u201enizovi\u201c ostala je od ranijeg izvođenja: preuzmite je ako vam treba, pritisnite " +
      "\u201eUkloni\u201c, pa \u201ePokreni ponovo\u201c.",
    "F6311 READ(nizovi)": "Slogovi se broje od 1: čitanje počnite od sloga 1 ili većeg.",
    "F6501 READ(nizovi)":
      "Čitanje je prešlo posljednji upisani slog (datoteka ima n slogova); slogovi prije njega su ispisani.",
    "F6103 READ(nizovi)":
      "Element od 1e10 ili veći, ili od \u22121e9 ili manji, upisan je kao zvjezdice i ne može se ponovo pročitati.",
    "F6101 READ(nizovi)":
      "Redni broj sloga od 100000 ili veći upisan je kao zvjezdice i ne može se ponovo pročitati.",
    "F6422 WRITE(nizovi)":
      "Datoteka \u201enizovi\u201c u ovoj stranici ne može biti veća od 2 GiB, a u to stane najviše 26188824 " +
      "sloga: izaberite manji n ili ispis na ekranu.",
    "F6501 READ(CON)":
      "Ulaz je završen (Ctrl-D na početku reda ili red sa Ctrl-Z) prije nego što su dati svi odgovori.",
    "F6100 READ(CON)": "Cijeli broj je izvan granica \u00b12147483647.",
    "F6101 READ(CON)":
      "Očekivan je cijeli broj (n, izbor, broj slogova, prvi slog): 1.5 ili abc se ne prihvataju.",
    "F6302 READ(CON)": "Broj ima dva znaka #, kao 16#1#2.",
    "F6303 READ(CON)": "Baza ispred # mora biti od 2 do 36, bez predznaka.",
    "F6102 READ(CON)": "Broj počinje s dvije decimalne tačke.",
    "F6103 READ(CON)": "b ili k nije broj, kao 1e, 1.2.3 ili abc.",
    "F6104 READ(CON)": "b ili k je izvan granica od oko \u00b11.8e308.",
    "F6502 READ(CON)": "Broj ponavljanja ispred * mora biti 1 ili veći.",
    "F6503 READ(CON)": "Vrijednost ima dvije zvjezdice, kao 2*3*4.",
    "F6504 READ(CON)": "Broj u navodnicima ili zagradama, kao '5' ili (5).",
    "F6407 READ(CON)": "Upisani red je duži od 130 znakova.",
    "M6104 MATH": "Niz je narastao preko oko \u00b11.8e308 (izlazni status 132).",
  };

  // The texts the page writes while it runs, English to Serbo-Croatian, in
  // the order they are looked for in a line.
  const runningTexts = [
    [/^Loading\.$/, "Učitavanje."],
    [/^Running\.$/, "Program radi."],
    [/The program stopped on a fault: /, "Program je stao zbog greške u izvršavanju: "],
    [/The program was interrupted by Ctrl-C, exit status (\d+)\./,
      (_, status) => `Program je prekinut tipkama Ctrl-C, izlazni status ${status}.`],
    [/The program ended with exit status (\d+)\./, (_, status) => `Program je završio s izlaznim statusom ${status}.`],
    [/Ctrl-C stopped the drawing with the program\./, "Ctrl-C je zaustavio i program i iscrtavanje."],
    [/Ctrl-C stopped the drawing: the last (\d+) bytes of the output are not on the screen \(Save the screen output has them\)\./,
      (_, count) => `Ctrl-C je zaustavio iscrtavanje: kraj ispisa, ${bytesText(count)}, nije na ekranu ` +
        "(ima ga \u201eSačuvaj ispis s ekrana\u201c)."],
    [/New run or Ctrl-Enter starts again\./, "Novo izvođenje: \u201ePokreni ponovo\u201c ili Ctrl-Enter."],
    [/The screen output could not be saved: running the program again gave (\d+) bytes of output, not (\d+)\./,
      (_, got, wanted) => `Ispis s ekrana nije sačuvan: ponovno izvođenje programa dalo je ${bytesText(got)} ` +
        `ispisa umjesto ${wanted}.`],
    [/The screen output could not be saved: /, "Ispis s ekrana nije sačuvan: "],
    [/^Download \u201c(.*)\u201d$/, (_, name) => `Preuzmi \u201e${name}\u201c`],
    [/^ \((\d+) bytes\) $/, (_, count) => ` (${bytesText(count)}) `],
    [/^Remove$/, "Ukloni"],
    [/^No file yet: a run that writes to \u201cnizovi\u201d leaves it here\.$/,
      "Još nema nijedne datoteke: izvođenje koje piše u \u201enizovi\u201c ostavit će je ovdje."],
  ];

  // The page's fixed texts, by where they stand; the English ones are read
  // from the page itself.
  const fixedTexts = [
    ["#program-heading", "Program"],
    ["#keys button[data-key='\\4']", "Kraj ulaza (Ctrl-D)"],
    ["#keys button[data-key='\\3']", "Zaustavi (Ctrl-C)"],
    ["#new-run", "Pokreni ponovo"],
    ["#save-output", "Sačuvaj ispis s ekrana"],
    ["#scrollback-note",
      "Terminal pamti posljednjih 20.000 redova jednog izvođenja; \u201eSačuvaj ispis s ekrana\u201c " +
      "čuva cijeli ispis, bajt po bajt, kao tekstualnu datoteku."],
    ["#files-heading", "Datoteke"],
    ["footer details summary", "Licenca: MIT"],
  ];
  const fixedMarkup = [
    ["header > p",
      "niz pravi aritmetički niz: zadate broj elemenata n, korak b i početnu vrijednost k, a program računa " +
      "d(0) = k, d(i+1) = b + d(i). Elemente d(1) do d(n) ispisuje na ekranu ili ih kao slogove upisuje u " +
      "datoteku \u201enizovi\u201c, pa dio tih slogova čita nazad. Pitanja program piše na srpskohrvatskom, " +
      "bez kvačica, a poruke o greškama na engleskom; uputstvo pored terminala objašnjava i jedno i drugo."],
    ["footer > p",
      "niz, verzija <span id=\"version\">{version}</span>. Program se u ovoj stranici izvršava kao WebAssembly; " +
      "ništa ne napušta vaš računar. Datoteka \u201enizovi\u201c postoji samo u stranici, dok je ne zatvorite."],
  ];
  const fixedLabels = [["#keys", "aria-label", "Tipke terminala"]];
  const title = "niz: aritmetički niz, ispisan na ekranu ili u datoteci slogova";

  function translate(text) {
    let result = text;
    for (const [english, serbian] of runningTexts) {
      result = result.replace(english, serbian);
    }
    for (const [englishHelp, serbianHelp] of helpByEnglish) {
      result = result.split(englishHelp).join(serbianHelp);
    }
    return result;
  }

  // The English help of each report, from the English guide's table, to
  // its Serbo-Croatian.
  const helpByEnglish = new Map();

  if (typeof module !== "undefined") {
    module.exports = { chooseFrom, bytesText, translate, reportHelp, runningTexts };
  }
  if (typeof document === "undefined") {
    return;
  }

  // subtle: a page opened from disk may have no storage: some engines
  // throw on localStorage itself there.
  function stored() {
    try {
      const value = window.localStorage.getItem(storageKey);
      return value === english || value === serboCroatian ? value : null;
    } catch {
      return null;
    }
  }
  function store(language) {
    try {
      window.localStorage.setItem(storageKey, language);
    } catch {
      // The choice holds until the page is closed.
    }
  }

  const englishGuide = document.getElementById("help");
  const serbianGuide = document.getElementById("help-sr");
  const englishTitle = document.title;
  const englishFixed = new Map();
  for (const [selector] of [...fixedTexts, ...fixedMarkup]) {
    const element = document.querySelector(selector);
    if (element) {
      englishFixed.set(selector, element.innerHTML);
    }
  }
  for (const [selector, attribute] of fixedLabels) {
    const element = document.querySelector(selector);
    if (element) {
      englishFixed.set(selector + "@" + attribute, element.getAttribute(attribute));
    }
  }
  let language = english;

  function htmlText(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  function showFixed() {
    const version = (document.getElementById("version") || {}).textContent || "";
    for (const [selector, serbian] of fixedTexts) {
      const element = document.querySelector(selector);
      if (element) {
        if (language === serboCroatian) {
          element.textContent = serbian;
        } else {
          element.innerHTML = englishFixed.get(selector);
        }
      }
    }
    for (const [selector, serbian] of fixedMarkup) {
      const element = document.querySelector(selector);
      if (element) {
        element.innerHTML = language === serboCroatian
          ? serbian.replace("{version}", () => htmlText(version))
          : englishFixed.get(selector);
      }
    }
    for (const [selector, attribute, serbian] of fixedLabels) {
      const element = document.querySelector(selector);
      if (element) {
        element.setAttribute(attribute,
          language === serboCroatian ? serbian : englishFixed.get(selector + "@" + attribute));
      }
    }
    document.title = language === serboCroatian ? title : englishTitle;
  }

  // The examples are the program's own dialogues, the same in both guides.
  function fillExamples() {
    const englishExamples = englishGuide.querySelectorAll("pre.example");
    serbianGuide.querySelectorAll("pre.example").forEach((example, index) => {
      if (englishExamples[index]) {
        example.textContent = englishExamples[index].textContent;
      }
    });
  }

  // The Serbo-Croatian table of reports follows the English one, row by row.
  function fillReports() {
    const englishRows = document.querySelectorAll("#reports tbody tr");
    const body = document.querySelector("#reports-sr tbody");
    if (!body) {
      return;
    }
    body.replaceChildren();
    helpByEnglish.clear();
    for (const englishRow of englishRows) {
      const [reportCell, helpCell] = englishRow.querySelectorAll("td");
      const shown = reportCell.textContent;
      const found = /^(\S+) (\S+)/.exec(shown);
      const serbian = found ? reportHelp[found[1] + " " + found[2]] : undefined;
      const row = document.createElement("tr");
      const report = document.createElement("td");
      const code = document.createElement("code");
      code.lang = english; // the program's own words
      code.textContent = shown;
      report.append(code);
      const meaning = document.createElement("td");
      if (serbian === undefined) {
        meaning.lang = english; // not translated yet: read as what it is
        meaning.textContent = helpCell.textContent;
      } else {
        meaning.textContent = serbian;
        helpByEnglish.set(helpCell.textContent, serbian);
      }
      row.append(report, meaning);
      body.append(row);
    }
  }

  // A text the page writes as it runs is shown in the page's language; the
  // English stays at hand for a switch back. What the page adds to a text
  // already shown is taken as English added to the English.
  const written = new WeakMap(); // element to {english, shown}
  function followText(element, again) {
    const now = element.textContent;
    const last = written.get(element);
    if (last && now === last.shown && !again) {
      return;
    }
    let englishText = now;
    if (last && now === last.shown) {
      englishText = last.english;
    } else if (last && last.shown && now.startsWith(last.shown)) {
      englishText = last.english + now.slice(last.shown.length);
    }
    const shown = language === serboCroatian ? translate(englishText) : englishText;
    written.set(element, { english: englishText, shown });
    if (shown !== now) {
      element.textContent = shown;
    }
  }

  // The elements whose texts the page writes: the status line, the help
  // line of a report, and the file list's links, sizes, buttons and note.
  function followAll(again) {
    again = again === true;
    const status = document.getElementById("status");
    if (status) {
      followText(status, again);
    }
    for (const element of document.querySelectorAll(
      "#report .help, #files a, #files .size, #files button, #files li")) {
      if (element.tagName !== "LI" || element.children.length === 0) {
        followText(element, again);
      }
    }
    const reportBox = document.getElementById("report");
    if (reportBox) {
      // The report itself is the program's, in English.
      setLang(reportBox, language === serboCroatian ? english : null);
      for (const help of reportBox.querySelectorAll(".help")) {
        setLang(help, language === serboCroatian ? serboCroatian : null);
      }
    }
  }

  // Only where the text's language differs from the page's.
  function setLang(element, tag) {
    if (tag === null) {
      element.removeAttribute("lang");
    } else {
      element.lang = tag;
    }
  }

  function show(chosen) {
    language = chosen;
    document.documentElement.lang = language;
    englishGuide.hidden = language !== english;
    serbianGuide.hidden = language !== serboCroatian;
    const licence = document.getElementById("licence");
    if (licence) {
      licence.lang = english;
    }
    for (const radio of document.querySelectorAll("#language input[name='language']")) {
      radio.checked = radio.value === language;
    }
    showFixed();
    followAll(true);
  }

  const observer = new MutationObserver(() => followAll(false));
  for (const id of ["status", "report", "files"]) {
    const element = document.getElementById(id);
    if (element) {
      observer.observe(element, { childList: true, characterData: true, subtree: true });
    }
  }
  const englishReports = document.querySelector("#reports tbody");
  if (englishReports) {
    new MutationObserver(() => {
      fillReports();
      followAll(true);
    }).observe(englishReports, { childList: true });
  }

  for (const radio of document.querySelectorAll("#language input[name='language']")) {
    radio.addEventListener("change", () => {
      if (radio.checked) {
        store(radio.value);
        show(radio.value);
      }
    });
  }

  fillExamples();
  fillReports();
  show(stored() || chooseFrom(navigator.languages && navigator.languages.length
    ? navigator.languages
    : [navigator.language]));

  window.nizLanguage = {
    current: () => language,
    choose(chosen) {
      store(chosen);
      show(chosen);
    },
    translate: (text) => (language === serboCroatian ? translate(text) : text),
  };
})();
