// The page's side of the game: the record read from IndexedDB before the game
// starts, the iframes of the web views, and the page's visibility.
var Module = typeof Module !== "undefined" ? Module : {};
Module.murkoSettings = Module.murkoSettings || {};
Module.murkoPage = { firstFrameMs: 0 };

(function () {
  var store = (Module.murkoStore = { values: {}, db: null, refused: null, pending: {} });
  function refuse(why) {
    if (store.refused) return;
    store.refused = String(why || "refused");
    store.db = null;
    console.warn("murko: the browser does not keep the record (" + store.refused + "); this game will not be saved");
  }
  // One transaction a flush: the browser writes all of it or none.
  store.write = function (name, rows) {
    if (store.refused) return false;
    var into = (store.values[name] = store.values[name] || {});
    for (var k in rows) into[k] = rows[k];
    if (!store.db) return false;
    var tx;
    try {
      tx = store.db.transaction(["record"], "readwrite");
      var os = tx.objectStore("record");
      for (var key in rows) os.put(rows[key], name + "\n" + key);
    } catch (e) {
      refuse(e && e.name);
      return false;
    }
    tx.onabort = function () { refuse(tx.error && tx.error.name); };
    return true;
  };
  function open(done) {
    var finished = false;
    function finish() { if (!finished) { finished = true; done(); } }
    // A browser that never answers is treated as one that refused.
    var guard = setTimeout(function () { refuse("no answer"); finish(); }, 4000);
    var req;
    try {
      req = indexedDB.open("murko", 1);
    } catch (e) {
      clearTimeout(guard);
      refuse(e && e.name);
      return finish();
    }
    req.onupgradeneeded = function () { req.result.createObjectStore("record"); };
    req.onerror = function () { clearTimeout(guard); refuse(req.error && req.error.name); finish(); };
    req.onsuccess = function () {
      var db = req.result;
      try {
        var tx = db.transaction(["record"], "readonly");
        var cursor = tx.objectStore("record").openCursor();
        cursor.onsuccess = function () {
          var c = cursor.result;
          if (!c) return;
          var key = String(c.key), cut = key.indexOf("\n");
          if (cut > 0 && typeof c.value === "number") {
            var name = key.substring(0, cut);
            (store.values[name] = store.values[name] || {})[key.substring(cut + 1)] = c.value;
          }
          c.continue();
        };
        tx.oncomplete = function () { clearTimeout(guard); store.db = db; finish(); };
        tx.onerror = function () { clearTimeout(guard); refuse(tx.error && tx.error.name); finish(); };
      } catch (e) {
        clearTimeout(guard);
        refuse(e && e.name);
        finish();
      }
    };
  }
  Module.preRun = [].concat(Module.preRun || [], [function () {
    addRunDependency("murko-record");
    open(function () { removeRunDependency("murko-record"); });
  }]);
})();

(function () {
  var views = (Module.murkoViews = { frames: {}, reports: [] });
  function layer() {
    var l = document.getElementById("views");
    if (!l) {
      l = document.createElement("div");
      l.id = "views";
      document.body.appendChild(l);
    }
    return l;
  }
  function report(id, kind, text) { views.reports.push({ id: id, kind: kind, text: String(text || "").replace(/[\t\n]/g, " ") }); }
  // A link tap or window.open in the page asks the game first: the page's own
  // move is held back, and the game loads an allowed one in the view. Only a
  // move the player started ("moving") may open anything outside; one the
  // page's script made by itself is "moving-script".
  function watch(id, frame) {
    var win = frame.contentWindow, doc = frame.contentDocument;
    doc.addEventListener("click", function (e) {
      var a = e.target && e.target.closest ? e.target.closest("a[href]") : null;
      if (!a) return;
      e.preventDefault();
      report(id, e.isTrusted ? "moving" : "moving-script", new URL(a.getAttribute("href"), doc.baseURI).href);
    }, true);
    win.open = function (url) {
      var act = win.navigator.userActivation;
      if (url) report(id, act && act.isActive ? "moving" : "moving-script", new URL(String(url), doc.baseURI).href);
      return null;
    };
  }
  views.create = function (id) {
    var f = document.createElement("iframe");
    f.className = "view";
    f.style.display = "none";
    f.setAttribute("scrolling", "no");
    var v = (views.frames[id] = { frame: f, loading: 0 });
    f.addEventListener("load", function () {
      if (!v.loading) return;  // about:blank, or a stopped load
      v.loading = 0;
      var title = "", status = 200;
      try {
        var doc = f.contentDocument;
        if (!doc || doc.URL === "about:blank") throw new Error("no page");
        title = doc.title;
        var nav = f.contentWindow.performance.getEntriesByType("navigation")[0];
        if (nav && typeof nav.responseStatus === "number" && nav.responseStatus > 0) status = nav.responseStatus;
        watch(id, f);
      } catch (e) {
        // A page that is not ours, or the browser's own error page.
        return report(id, "error", "the page could not be loaded");
      }
      if (status >= 400) return report(id, "error", "HTTP " + status);
      report(id, "complete", title);
    });
    f.addEventListener("error", function () {
      if (!v.loading) return;
      v.loading = 0;
      report(id, "error", "the page could not be loaded");
    });
    layer().appendChild(f);
  };
  views.destroy = function (id) {
    var v = views.frames[id];
    if (!v) return;
    v.frame.remove();
    delete views.frames[id];
  };
  views.load = function (id, url) {
    var v = views.frames[id];
    if (!v) return;
    if (!/^https?:/.test(url)) return report(id, "error", "only http and https pages are shown");
    v.loading = 1;
    v.frame.src = url;
  };
  views.stop = function (id) {
    var v = views.frames[id];
    if (!v) return;
    v.loading = 0;
    try { v.frame.contentWindow.stop(); } catch (e) {}
  };
  views.place = function (id, left, top, width, height, scale, shown) {
    var v = views.frames[id];
    if (!v) return;
    var s = v.frame.style;
    var d = shown ? "block" : "none";
    if (s.display !== d) s.display = d;
    if (!shown) return;
    var t = "translate(" + left + "px," + top + "px) scale(" + scale + ")";
    if (s.transform !== t) s.transform = t;
    if (s.width !== width + "px") s.width = width + "px";
    if (s.height !== height + "px") s.height = height + "px";
  };
})();

// At once: a hidden page gets no more animation frames.
document.addEventListener("visibilitychange", function () {
  var f = document.visibilityState === "hidden" ? Module._murko_page_hidden : Module._murko_page_shown;
  if (f) f();
});
// A page going away saves at once: no frame will come to do it.
window.addEventListener("pagehide", function () {
  if (Module._murko_page_hidden) Module._murko_page_hidden();
});

// Where the game is, as the scripted driver reads it (a field, a clip's
// bounds on the stage, the live scene): read only, for the page's own tests.
(function () {
  function ask(kind, text) {
    if (!Module._murko_answer) return null;
    text = String(text);
    var n = lengthBytesUTF8(text) + 1;
    stringToUTF8(text, Module._murko_question(n), n);
    return JSON.parse(UTF8ToString(Module._murko_answer(kind)));
  }
  Module.murkoField = function (name) { return ask(0, name); };
  Module.murkoClip = function (path) { return ask(1, path); };
  Module.murkoScene = function () { return ask(2, ""); };
  Module.murkoHunt = function () { return ask(3, ""); };
})();
