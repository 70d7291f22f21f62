// The page's own language: English, or Serbo-Croatian in Latin script for a
// browser whose languages ask for it first, and a switch between them that
// the page remembers. Every text the page's modules write comes from the
// one table here, by `say(key, ...)`; the modules show their texts again
// when the language changes (`onChange`). The program's texts in the
// terminal stay as they are; the report help is report-help.js's.
//
// The Serbo-Croatian page is tagged "sr-Latn": it names the language and
// the script, screen readers find a voice for it, and CLDR (so every engine's
// Intl) takes "sh" and "hbs" for the same tag.
"use strict";

const PageLanguage = (function () {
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
  function counted(count, one, few, many) {
    const n = Number(count);
    const last = n % 10;
    const lastTwo = n % 100;
    if (last === 1 && lastTwo !== 11) {
      return count + " " + one;
    }
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
      return count + " " + few;
    }
    return count + " " + many;
  }
  const bytesText = (count) => counted(count, "bajt", "bajta", "bajtova");
  const charactersText = (count) => counted(count, "znak", "znaka", "znakova");
  const englishCount = (count, noun) => count + " " + noun + (Number(count) === 1 ? "" : "s");

  // The texts the page writes while it runs, by key; a function for a text
  // with numbers or names in it.
  const texts = {
    [english]: {
      loading: "Loading.",
      running: "Running.",
      fault: (fault) => `The program stopped on a fault: ${fault}`,
      interrupted: (status) => `The program was interrupted by Ctrl-C, exit status ${status}.`,
      ended: (status) => `The program ended with exit status ${status}.`,
      drawingStoppedWithProgram: "Ctrl-C stopped the drawing with the program.",
      undrawn: (bytes) => `Ctrl-C stopped the drawing: the last ${englishCount(bytes, "byte")} of the output ` +
        "are not on the screen (Save the screen output has them).",
      startsAgain: "New run or Ctrl-Enter starts again.",
      // A phone has no Ctrl-Enter.
      startsAgainByTouch: "New run starts again.",
      droppedWhileRunning: (dropped, limit) => `Running. The last ${englishCount(dropped, "character")} typed ` +
        `or pasted were dropped: like a terminal's, the line input holds ${englishCount(limit, "character")}.`,
      notTaken: (dropped) => `The last ${englishCount(dropped, "character")} typed or pasted were not taken.`,
      notSaved: (got, wanted) => "The screen output could not be saved: running the program again gave " +
        `${englishCount(got, "byte")} of output, not ${wanted}.`,
      download: (name) => `Download \u201c${name}\u201d`,
      size: (bytes) => ` (${englishCount(bytes, "byte")}) `,
      remove: "Remove",
      noFile: "No file yet: a run that writes to \u201cnizovi\u201d leaves it here.",
    },
    [serboCroatian]: {
      loading: "Učitavanje.",
      running: "Program radi.",
      fault: (fault) => `Program je stao zbog greške u izvršavanju: ${fault}`,
      interrupted: (status) => `Program je prekinut tipkama Ctrl-C, izlazni status ${status}.`,
      ended: (status) => `Program je završio s izlaznim statusom ${status}.`,
      drawingStoppedWithProgram: "Ctrl-C je zaustavio i program i iscrtavanje.",
      undrawn: (bytes) => `Ctrl-C je zaustavio iscrtavanje: kraj ispisa, ${bytesText(bytes)}, nije na ekranu ` +
        "(ima ga \u201eSačuvaj ispis s ekrana\u201c).",
      startsAgain: "Novo izvođenje: \u201ePokreni ponovo\u201c ili Ctrl-Enter.",
      startsAgainByTouch: "Novo izvođenje: \u201ePokreni ponovo\u201c.",
      droppedWhileRunning: (dropped, limit) => "Program radi. Kraj otkucanog ili zalijepljenog teksta nije " +
        `uzet (${charactersText(dropped)}): kao u terminalu, red za unos prima najviše ${charactersText(limit)}.`,
      notTaken: (dropped) => `Kraj otkucanog ili zalijepljenog teksta nije uzet (${charactersText(dropped)}).`,
      notSaved: (got, wanted) => "Ispis s ekrana nije sačuvan: ponovno izvođenje programa dalo je " +
        `${bytesText(got)} ispisa umjesto ${wanted}.`,
      download: (name) => `Preuzmi \u201e${name}\u201c`,
      size: (bytes) => ` (${bytesText(bytes)}) `,
      remove: "Ukloni",
      noFile: "Još nema nijedne datoteke: izvođenje koje piše u \u201enizovi\u201c ostavit će je ovdje.",
    },
  };

  let language = english;
  const listeners = [];

  // The text `key` in the page's language, with `args` in it.
  function say(key, ...args) {
    const text = texts[language][key];
    if (text === undefined) {
      throw new Error(`no text "${key}" in ${language}`);
    }
    return typeof text === "function" ? text(...args) : text;
  }

  const shared = {
    english,
    serboCroatian,
    chooseFrom,
    bytesText,
    charactersText,
    texts,
    say,
    current: () => language,
    // `listener()` shows the page's texts again after a switch.
    onChange: (listener) => listeners.push(listener),
    choose() {}, // the switch, where there is a page
  };
  if (typeof module !== "undefined") {
    module.exports = shared;
  }
  if (typeof document === "undefined") {
    return shared;
  }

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
  function store(chosen) {
    try {
      window.localStorage.setItem(storageKey, chosen);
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
    for (const listener of listeners) {
      listener();
    }
  }

  shared.choose = (chosen) => {
    store(chosen);
    show(chosen);
  };
  for (const radio of document.querySelectorAll("#language input[name='language']")) {
    radio.addEventListener("change", () => {
      if (radio.checked) {
        shared.choose(radio.value);
      }
    });
  }

  fillExamples();
  show(stored() || chooseFrom(navigator.languages && navigator.languages.length
    ? navigator.languages
    : [navigator.language]));
  window.nizLanguage = shared;
  return shared;
})();
