// WebKit: WebKitGTK's WebKitWebDriver starting its MiniBrowser, driven by
// selenium-webdriver. MiniBrowser draws into a display (xvfb-run gives one)
// and saves downloads into $HOME, a folder of the session's own here.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { strokes } = require("./keys");
const { downloadInto } = require("./download");
const { findProgram } = require("./find-program");
const { localeEnvironment } = require("./locale");

const selenium = path.join(__dirname, "..", "..", "..", "web", "node_modules", "selenium-webdriver");
const { Builder, By, Key } = require(selenium);

function miniBrowser() {
  for (const folder of fs.readdirSync("/usr/lib").filter((name) => name.includes("-linux-"))) {
    for (const version of ["webkit2gtk-4.1", "webkit2gtk-4.0"]) {
      const candidate = path.join("/usr/lib", folder, version, "MiniBrowser");
      if (fs.existsSync(candidate)) {
        return candidate;
      }
    }
  }
  return null;
}

function missing() {
  if (!findProgram("WebKitWebDriver")) {
    return "no WebKitWebDriver (Debian package webkit2gtk-driver)";
  }
  if (!miniBrowser()) {
    return "no MiniBrowser (Debian package webkit2gtk-driver)";
  }
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
    return "no display for MiniBrowser (run under xvfb-run, Debian packages xvfb and xauth)";
  }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The processes started by `pid`, its children's children included, read
// from /proc (Linux) while they are still its descendants.
function descendants(pid) {
  const read = (file) => {
    try {
      return fs.readFileSync(file, "utf8");
    } catch {
      return ""; // ended meanwhile
    }
  };
  let tasks = [];
  try {
    tasks = fs.readdirSync(`/proc/${pid}/task`);
  } catch {
    return [];
  }
  return tasks
    .flatMap((task) => read(`/proc/${pid}/task/${task}/children`).split(" ").filter(Boolean).map(Number))
    .flatMap((child) => [child, ...descendants(child)]);
}

// `languages`: the browser's languages, of which WebKitGTK takes the first
// from its locale (see localeMissing).
async function launch({ languages } = {}) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "niz-webkit-home-"));
  const port = await freePort();
  const locale = languages ? localeEnvironment(languages[0]) : {};
  const service = spawn(findProgram("WebKitWebDriver"), [`--host=127.0.0.1`, `--port=${port}`], {
    env: { ...process.env, HOME: home, ...locale },
    stdio: ["ignore", "ignore", "inherit"],
  });
  const driver = await (async () => {
    for (let waited = 0; ; waited += 50) {
      try {
        return await new Builder()
          .usingServer(`http://127.0.0.1:${port}`)
          .withCapabilities({
            browserName: "MiniBrowser",
            "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation"] },
          })
          .build();
      } catch (error) {
        if (waited > 10000 || service.exitCode !== null) {
          service.kill();
          throw error;
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
  })();
  const version = (await driver.getCapabilities()).get("browserVersion");
  return {
    version: `MiniBrowser/${version}`,
    pid: service.pid, // the driver's, whose MiniBrowser's children draw the pages
    // One window serves every dialogue: each opens the page anew.
    async open(url, viewport) {
      await driver.get(url);
      await fitWindow(driver, viewport);
      return tab(driver, home);
    },
    // subtle: MiniBrowser and its processes hold the test file's output
    // open, and the test runner waits for its end: they are ended here
    // even when the session is gone (a crashed page process deletes it).
    async close() {
      const started = descendants(service.pid);
      try {
        await Promise.race([driver.quit(), new Promise((resolve) => setTimeout(resolve, 10000))]);
      } catch {
        // The session was lost already; its processes are ended below.
      }
      for (const pid of [...started, ...descendants(service.pid), service.pid]) {
        try {
          process.kill(pid, "SIGKILL");
        } catch {
          // Ended already.
        }
      }
      fs.rmSync(home, { recursive: true, force: true });
      if (locale.LOCPATH) {
        fs.rmSync(locale.LOCPATH, { recursive: true, force: true });
      }
    },
  };
}

// subtle: a script's value comes back through a callback, so that a promise
// is waited for whatever the driver does with one returned.
async function evaluate(driver, expression) {
  const result = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     Promise.resolve().then(() => (${expression}))
       .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`,
  );
  if (result.error !== undefined) {
    throw new Error(result.error);
  }
  return result.value;
}

// The window's size holds MiniBrowser's own bars: the page gets the
// viewport's size once they are added.
async function fitWindow(driver, viewport) {
  const inner = await evaluate(driver, "({ width: window.innerWidth, height: window.innerHeight })");
  if (inner.width !== viewport.width || inner.height !== viewport.height) {
    const outer = await driver.manage().window().getRect();
    await driver.manage().window().setRect({
      width: outer.width + viewport.width - inner.width,
      height: outer.height + viewport.height - inner.height,
    });
  }
}

function tab(driver, home) {
  const click = (selector) => driver.findElement(By.css(selector)).click();
  return {
    async type(chunk) {
      const actions = driver.actions();
      for (const stroke of strokes(chunk)) {
        if (stroke.text !== undefined) {
          actions.sendKeys(stroke.text);
        } else if (stroke.key !== undefined) {
          actions.sendKeys(stroke.key === "Enter" ? Key.ENTER : Key.BACK_SPACE);
        } else {
          actions.keyDown(Key.CONTROL).sendKeys(stroke.control).keyUp(Key.CONTROL);
        }
      }
      await actions.perform();
    },
    click,
    evaluate: (expression) => evaluate(driver, expression),
    async waitFor(expression, timeout = 30000) {
      const until = Date.now() + timeout;
      while (!(await evaluate(driver, expression))) {
        if (Date.now() > until) {
          throw new Error(`waited ${timeout} ms for ${expression}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    },
    download: (selector, name, size) => downloadInto(home, name, size, () => click(selector)),
    async screenshot(file) {
      fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), "base64"));
    },
    resize: (viewport) => fitWindow(driver, viewport),
    close: async () => {},
  };
}

module.exports = { name: "WebKit", missing, launch };
