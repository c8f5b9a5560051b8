// SPDX-License-Identifier: MIT
// The browser's side of the web backend (an Emscripten JS library): the canvas, the
// pointer, touch and keys, the tone, and the waits that give the page back to the
// browser. It only records what the page sees; web_backend.cpp turns it into what
// the program reads.
mergeInto(LibraryManager.library, {
  $FL__postset: 'FL.init();',
  $FL: {
    canvas: null,
    context: null,
    image: null,      // ImageData of the 640 x 350 screen
    pixels: null,     // its Uint32 view
    palette: null,    // the 16 colours as canvas Uint32 (bytes R, G, B, A in memory)
    events: [],       // pointer records [x, y, buttons, isButtonChange], oldest first
    keys: [],         // key records: {code, sym, mod} or {text}
    x: 0, y: 0, buttons: 0,
    wake: null,       // ends the current wait early (input arrived)
    audio: null, oscillator: null, gain: null, toneHz: 0,
    touch: null,      // the finger being followed: {id, timer, long}
    LongPressMs: 500,

    init: function() {
      if (typeof document === 'undefined') return;
      var canvas = document.getElementById('screen');
      FL.canvas = canvas;
      FL.context = canvas.getContext('2d', {alpha: false});
      FL.image = FL.context.createImageData(640, 350);
      FL.pixels = new Uint32Array(FL.image.data.buffer);
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      canvas.addEventListener('pointerdown', FL.onPointerDown);
      canvas.addEventListener('pointermove', FL.onPointerMove);
      canvas.addEventListener('pointerup', FL.onPointerUp);
      canvas.addEventListener('pointercancel', FL.onPointerUp);
      canvas.addEventListener('lostpointercapture', FL.onLostCapture);
      // The middle button's scrolling and the finger's panning stay off the picture.
      canvas.addEventListener('mousedown', function(e) { if (e.button === 1) e.preventDefault(); });
      window.addEventListener('keydown', FL.onKeyDown);
      window.addEventListener('blur', FL.releaseAll);
      ['pointerdown', 'keydown', 'touchend'].forEach(function(type) {
        window.addEventListener(type, FL.startAudio, true);
      });
      // The page wakes a waiting program when it gives it a setup file to open.
      Module['wakeProgram'] = FL.notify;
    },

    // The screen pixel under a point of the page, clamped to the screen.
    screenPoint: function(e) {
      var r = FL.canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * 640 / Math.max(r.width, 1));
      var y = Math.floor((e.clientY - r.top) * 350 / Math.max(r.height, 1));
      return [Math.min(639, Math.max(0, x)), Math.min(349, Math.max(0, y))];
    },
    post: function(buttonChange) {
      FL.events.push([FL.x, FL.y, FL.buttons, buttonChange]);
      if (FL.events.length > 4096) FL.events.splice(0, FL.events.length - 4096);
      FL.notify();
    },
    notify: function() {
      var wake = FL.wake;
      FL.wake = null;
      if (wake) wake();
    },
    move: function(e) {
      var p = FL.screenPoint(e);
      FL.x = p[0];
      FL.y = p[1];
    },
    setButtons: function(buttons) {
      if (buttons === FL.buttons) return false;
      FL.buttons = buttons;
      FL.post(true);
      return true;
    },

    onPointerDown: function(e) {
      e.preventDefault();
      FL.canvas.focus({preventScroll: true});
      if (e.pointerType === 'touch') {
        if (FL.touch) return;  // one finger at a time
        FL.move(e);
        FL.post(false);
        FL.canvas.setPointerCapture(e.pointerId);
        // A tap is the left button; held long, the right one.
        var touch = {id: e.pointerId, long: false, timer: 0};
        touch.timer = setTimeout(function() {
          touch.long = true;
          FL.setButtons(2);
        }, FL.LongPressMs);
        FL.touch = touch;
        return;
      }
      FL.move(e);
      FL.canvas.setPointerCapture(e.pointerId);
      if (!FL.setButtons(e.buttons & 7)) FL.post(false);
    },
    onPointerMove: function(e) {
      if (e.pointerType === 'touch') {
        if (!FL.touch || FL.touch.id !== e.pointerId) return;
        FL.move(e);
        FL.post(false);
        return;
      }
      FL.move(e);
      // Pressing a second button while one is held comes as a move.
      if (!FL.setButtons(e.buttons & 7)) FL.post(false);
    },
    onPointerUp: function(e) {
      if (e.pointerType === 'touch') {
        var touch = FL.touch;
        if (!touch || touch.id !== e.pointerId) return;
        clearTimeout(touch.timer);
        FL.touch = null;
        FL.move(e);
        if (!touch.long && e.type === 'pointerup') FL.setButtons(1);
        FL.setButtons(0);
        return;
      }
      FL.move(e);
      if (!FL.setButtons(e.buttons & 7)) FL.post(false);
    },
    onLostCapture: function(e) {
      if (e.pointerType !== 'touch' && e.buttons === 0) FL.setButtons(0);
    },
    // A button held when the page loses the focus counts as released.
    releaseAll: function() {
      if (FL.touch) {
        clearTimeout(FL.touch.timer);
        FL.touch = null;
      }
      FL.setButtons(0);
    },

    // USB HID usage codes (the SDL scan codes) of the keys by their place on the keyboard.
    scanCodes: (function() {
      var codes = {
        Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
        BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52,
        Backquote: 53, Comma: 54, Period: 55, Slash: 56, CapsLock: 57,
        F1: 58, F2: 59, F3: 60, F4: 61, F5: 62, F6: 63, F7: 64, F8: 65, F9: 66, F10: 67,
        F11: 68, F12: 69, PrintScreen: 70, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74,
        PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80,
        ArrowDown: 81, ArrowUp: 82, NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85,
        NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, Numpad1: 89, Numpad2: 90,
        Numpad3: 91, Numpad4: 92, Numpad5: 93, Numpad6: 94, Numpad7: 95, Numpad8: 96,
        Numpad9: 97, Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100,
      };
      for (var i = 0; i < 26; ++i) codes['Key' + String.fromCharCode(65 + i)] = 4 + i;
      for (var d = 1; d <= 9; ++d) codes['Digit' + d] = 29 + d;
      codes.Digit0 = 39;
      return codes;
    })(),
    // SDL's modifier bits: shift 0x3, ctrl 0xC0, alt 0x300, num lock 0x1000.
    modifiers: function(e) {
      var mod = 0;
      if (e.shiftKey) mod |= 0x1;
      if (e.ctrlKey) mod |= 0x40;
      if (e.altKey) mod |= 0x100;
      if (e.getModifierState && e.getModifierState('NumLock')) mod |= 0x1000;
      return mod;
    },
    onKeyDown: function(e) {
      if (e.isComposing || e.metaKey) return;
      var scancode = FL.scanCodes[e.code] || 0;
      // The key's meaning in the layout: a Latin letter's code, as SDL gives it.
      var sym = 0;
      if (e.key.length === 1) sym = e.key.toLowerCase().charCodeAt(0);
      if (e.key === 'Cancel') sym = 0x4000009B;
      var mod = FL.modifiers(e);
      var meaning = Module['_fl_key_meaning'](scancode, sym, mod);
      if (meaning === 3) {  // the page's full-screen key
        e.preventDefault();
        if (!e.repeat) FL.toggleFullScreen();
        return;
      }
      if (meaning >= 4) {  // the page's keys for setups and pictures: F12 and its shifts
        e.preventDefault();
        if (!e.repeat && Module['onPageKey']) Module['onPageKey'](['save-setup', 'save-picture', 'open-setup'][meaning - 4]);
        return;
      }
      if (meaning === 0) {
        // A character: typed text, unless a shortcut of the browser (Ctrl without AltGr).
        if (Array.from(e.key).length !== 1 || (e.ctrlKey && !e.altKey)) return;
        e.preventDefault();
        FL.keys.push({text: e.key});
      } else {
        e.preventDefault();
        FL.keys.push({code: scancode, sym: sym, mod: mod});
      }
      FL.notify();
    },

    toggleFullScreen: function() {
      var page = document.getElementById('picture') || FL.canvas;
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (page.requestFullscreen) {
        page.requestFullscreen().catch(function() {});
      }
    },

    // Browsers start sound only after a gesture of the user.
    startAudio: function() {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!FL.audio) {
        FL.audio = new Context();
        FL.gain = FL.audio.createGain();
        FL.gain.gain.value = 0;
        FL.gain.connect(FL.audio.destination);
        FL.oscillator = FL.audio.createOscillator();
        FL.oscillator.type = 'square';
        FL.oscillator.frequency.value = 440;
        FL.oscillator.connect(FL.gain);
        FL.oscillator.start();
        FL.setTone(FL.toneHz);
      }
      if (FL.audio.state === 'suspended') FL.audio.resume();
    },
    setTone: function(hz) {
      FL.toneHz = hz;
      if (!FL.audio) return;
      var now = FL.audio.currentTime, ramp = 0.004;  // start and stop without a click
      FL.gain.gain.cancelScheduledValues(now);
      FL.gain.gain.setValueAtTime(FL.gain.gain.value, now);
      if (hz > 0) FL.oscillator.frequency.setValueAtTime(hz, now);
      FL.gain.gain.linearRampToValueAtTime(hz > 0 ? 0.1 : 0, now + ramp);
    },
  },

  fl_open_display__deps: ['$FL'],
  fl_open_display: function() { return FL.canvas ? 1 : 0; },
  // Paints the 640 x 350 colour indices at screen into the canvas.
  fl_present: function(screen, palette) {
    if (!FL.palette) {
      FL.palette = new Uint32Array(16);
      var bytes = new Uint8Array(FL.palette.buffer);
      for (var i = 0; i < 16; ++i) {
        var rgb = HEAPU32[(palette >> 2) + i];
        bytes[4 * i] = (rgb >> 16) & 255;
        bytes[4 * i + 1] = (rgb >> 8) & 255;
        bytes[4 * i + 2] = rgb & 255;
        bytes[4 * i + 3] = 255;
      }
    }
    var pixels = FL.pixels, colours = FL.palette;
    for (var p = 0; p < 640 * 350; ++p) pixels[p] = colours[HEAPU8[screen + p] & 15];
    FL.context.putImageData(FL.image, 0, 0);
    // When the picture last changed on the page, and how often (for measurements).
    var now = performance.now();
    Module['presentedAt'] = now;
    Module['presents'] = (Module['presents'] || 0) + 1;
    var times = Module['presentTimes'] = Module['presentTimes'] || [];
    times.push(now);
    if (times.length > 16) times.shift();
  },
  fl_set_cursor: function(visible) {
    if (FL.canvas) FL.canvas.style.cursor = visible ? 'default' : 'none';
  },
  fl_tone: function(hz) { FL.setTone(hz); },
  // The readout line under the canvas (UTF-8 text).
  fl_readout: function(text) {
    var line = document.getElementById('readout');
    if (line) line.textContent = UTF8ToString(text);
  },
  // The strip's texts in the program's language: the help page and the two buttons.
  fl_texts: function(language, help, languageLabel, helpLabel) {
    var set = function(id, text) {
      var e = document.getElementById(id);
      if (e) e.textContent = UTF8ToString(text);
    };
    set('help-page', help);
    set('language', languageLabel);
    set('help', helpLabel);
    document.documentElement.lang = UTF8ToString(language);
  },
  // Whether the language button was pressed since the last look.
  fl_take_language_switch: function() {
    var pressed = window.flLanguageSwitch ? 1 : 0;
    window.flLanguageSwitch = 0;
    return pressed;
  },
  // The hint line under the canvas (UTF-8 text).
  fl_hint: function(text) {
    var line = document.getElementById('hint');
    if (line) line.textContent = UTF8ToString(text);
  },
  fl_now: function() { return performance.now(); },
  // The pointer records not yet taken, into out (4 int32 each); gives how many.
  fl_take_pointer_events: function(out, max) {
    var n = Math.min(max, FL.events.length);
    for (var i = 0; i < n; ++i) {
      var r = FL.events[i];
      HEAP32[(out >> 2) + 4 * i] = r[0];
      HEAP32[(out >> 2) + 4 * i + 1] = r[1];
      HEAP32[(out >> 2) + 4 * i + 2] = r[2];
      HEAP32[(out >> 2) + 4 * i + 3] = r[3] ? 1 : 0;
    }
    FL.events.splice(0, n);
    return n;
  },
  // The next key record: 0 none; 1 a key (scan code, sym, modifiers into out[0..2]);
  // 2 typed text (UTF-8 into text, at most cap bytes with the terminator).
  fl_take_key: function(out, text, cap) {
    var k = FL.keys.shift();
    if (!k) return 0;
    if (k.text !== undefined) {
      stringToUTF8(k.text, text, cap);
      return 2;
    }
    HEAP32[out >> 2] = k.code;
    HEAP32[(out >> 2) + 1] = k.sym;
    HEAP32[(out >> 2) + 2] = k.mod;
    return 1;
  },
  // Gives the page back to the browser for up to ms milliseconds, or until input
  // arrives when wakeOnInput. Nothing runs meanwhile.
  fl_wait__deps: ['$FL'],
  fl_wait: function(ms, wakeOnInput) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var finish = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        if (FL.wake === finish) FL.wake = null;
        wakeUp();
      };
      var timer = setTimeout(finish, Math.max(0, ms));
      if (wakeOnInput) FL.wake = finish;
    });
  },
  // A parameter of the page's address (percent-decoded) into buffer; gives its
  // length in bytes, or -1 when the address has none.
  fl_address_parameter: function(name, buffer, cap) {
    if (typeof location === 'undefined') return -1;
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return -1;
    stringToUTF8(value, buffer, cap);
    return lengthBytesUTF8(value);
  },
  // A notice of the program's under the picture (UTF-8 text): a setup opened or not.
  fl_notice: function(text) {
    if (Module['onNotice']) Module['onNotice'](UTF8ToString(text));
  },
  fl_program_ended: function(code, text) {
    if (Module['onProgramEnded']) Module['onProgramEnded'](code, UTF8ToString(text));
  },
  fl_refuse_start: function(text) {
    if (Module['onRefused']) Module['onRefused'](UTF8ToString(text));
  },
});
