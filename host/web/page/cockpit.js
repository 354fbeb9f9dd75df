// The live cockpit's page: paints the panel's draw lists on canvases, sends
// the mouse, window toggles and keys to panelhost, and plays its sounds.
// Protocol: docs/live.md.

const PROTOCOL_VERSION = 1;

// As the host's renderer draws them.
const PANEL_COLOUR = '#2e3236';
const FONT_FILL_OF_BOX = 0.82;
const UNBOXED_FONT_SIZE = 14;
const TYPE = { static: 0, needle: 1, string: 2, slider: 3, icon: 4, moving: 5, sprite: 6 };
const IMAGE_USE_TRANSPARENCY = 0x1;
const IMAGE_BILINEAR_COLOR = 0x80;
const STRING_ALIGN_CENTER = 0x1;
const STRING_ALIGN_RIGHT = 0x2;
const STRING_VCENTER = 0x4;
const MAX_DRAG_REACH = 4096;
const DEGREES = Math.PI / 180;
const KEYS = { ArrowUp: 'pitch_down', ArrowDown: 'pitch_up', ArrowLeft: 'roll_left', ArrowRight: 'roll_right', '.': 'brakes' };

const cockpit = {
  hello: null,
  frame: 0,
  framesReceived: 0,
  missedFrames: 0,       // frames whose message never came
  gauges: [],            // by placement: {info, draw, prev, arrived, canvas, dirty, painted}
  windows: [],           // from the first message, open kept current
  fonts: [],             // by index: the CSS family to draw with
  views: [],             // {window, canvas, thumb}
  interpolate: true,
  sound: null,           // the AudioContext once sound is on
  soundWanted: null,     // null: not chosen yet (the first click turns it on)
  soundEvents: [],       // every sound event received, for tests and curious people
  paintedAt: [],         // by placement: performance.now() when its last new draw list was painted
  closed: null,          // why the server closed the connection
  socket: null,
};
window.cockpit = cockpit;

const images = new Map();   // "module/id" -> {image, ok}
const status = document.getElementById('status');
const stage = document.getElementById('stage');

// ---- bitmaps and fonts

function bitmap(module, id) {
  const key = module + '/' + id;
  let entry = images.get(key);
  if (!entry) {
    entry = { image: new Image(), ok: false };
    images.set(key, entry);
    entry.image.onload = () => {
      entry.ok = true;
      for (const g of cockpit.gauges) if (g.info.module === module) g.dirty = true;
    };
    entry.image.src = '/art/' + encodeURIComponent(module) + '/' + id + '.png';
  }
  return entry.ok ? entry.image : null;
}

function addFonts(list) {
  for (const f of list) {
    const family = 'panel-font-' + f.index;
    cockpit.fonts[f.index] = f.url ? family : (f.bold ? 'bold ' : '') + f.family;
    if (!f.url) continue;
    const face = new FontFace(family, 'url(' + f.url + ')');
    face.load().then(() => {
      document.fonts.add(face);
      for (const g of cockpit.gauges) g.dirty = true;
    }, () => { cockpit.fonts[f.index] = (f.bold ? 'bold ' : '') + '"' + f.family + '"'; });
  }
}

// ---- painting a draw list, as the host's renderer does

function fontSpec(index, size) {
  const family = cockpit.fonts[index] || 'sans-serif';
  return family.startsWith('panel-font-') ? size + 'px "' + family + '"' : size + 'px ' + family;
}

function scratch(width, height) {
  const c = document.createElement('canvas');
  c.width = Math.max(1, width);
  c.height = Math.max(1, height);
  return c;
}

// Scratch canvases for masked elements, one of each size, cleared for each use.
const scratches = new Map();
function cleared(width, height) {
  const key = width + 'x' + height;
  let c = scratches.get(key);
  if (!c) scratches.set(key, (c = scratch(width, height)));
  const s = c.getContext('2d');
  s.setTransform(1, 0, 0, 1, 0, 0);
  s.globalCompositeOperation = 'source-over';
  s.clearRect(0, 0, c.width, c.height);
  return c;
}

function drawString(ctx, d) {
  const boxed = d.box[0] > 0 && d.box[1] > 0;
  ctx.save();
  if (boxed) {
    ctx.beginPath();
    ctx.rect(d.x, d.y, d.box[0], d.box[1]);
    ctx.clip();
    if (!((d.f || 0) & IMAGE_USE_TRANSPARENCY)) {
      ctx.fillStyle = d.bg;
      ctx.fillRect(d.x, d.y, d.box[0], d.box[1]);
    }
  }
  let size = boxed ? d.box[1] * FONT_FILL_OF_BOX : UNBOXED_FONT_SIZE;
  ctx.font = fontSpec(d.font, size);
  if (boxed && d.n > 0) {
    // The font is chosen so that the element's full character count fits the box.
    const needed = ctx.measureText('0').width * d.n;
    if (needed > d.box[0]) {
      size *= d.box[0] / needed;
      ctx.font = fontSpec(d.font, size);
    }
  }
  const m = ctx.measureText(d.s);
  const ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
  let x = d.x;
  if (boxed && (d.sf & STRING_ALIGN_RIGHT)) x += d.box[0] - m.width;
  else if (boxed && (d.sf & STRING_ALIGN_CENTER)) x += (d.box[0] - m.width) / 2;
  let baseline = d.y + ascent;
  if (boxed && (d.sf & STRING_VCENTER)) baseline = d.y + (d.box[1] + ascent - descent) / 2;
  ctx.fillStyle = d.fg;
  ctx.textBaseline = 'alphabetic';
  ctx.fillText(d.s, x, baseline);
  ctx.restore();
}

// The strip or texture drawn by `paint` into a scratch canvas the size of
// the mask, seen only through the mask, put at the element's place.
function masked(ctx, mask, d, paint) {
  const c = cleared(mask.width, mask.height);
  const s = c.getContext('2d');
  paint(s);
  s.setTransform(1, 0, 0, 1, 0, 0);
  s.globalCompositeOperation = 'destination-in';
  s.drawImage(mask, 0, 0);
  ctx.drawImage(c, d.x, d.y);
}

// An element whose placement is not a finite number (sent as null) is left out, as the renderer leaves it.
const placeable = (d) => [d.a, d.ox, d.oy, d.sx, d.sy].every((v) => v !== null);

function drawItem(ctx, module, d) {
  if (!placeable(d)) return;
  if (d.t === TYPE.string) {
    if (d.s !== undefined) drawString(ctx, d);
    return;
  }
  const image = bitmap(module, d.b);
  if (!image) return;
  ctx.imageSmoothingEnabled = ((d.f || 0) & IMAGE_BILINEAR_COLOR) !== 0;
  switch (d.t) {
    case TYPE.needle:
      ctx.save();
      ctx.translate(d.x, d.y);
      ctx.rotate(d.a * DEGREES);
      ctx.drawImage(image, -d.px, -d.py);
      ctx.restore();
      break;
    case TYPE.slider:
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(image, d.x + d.ox, d.y + d.oy);
      break;
    case TYPE.moving: {
      const mask = bitmap(module, d.m);
      if (mask) masked(ctx, mask, d, (s) => { s.imageSmoothingEnabled = false; s.drawImage(image, -d.ox, -d.oy); });
      break;
    }
    case TYPE.sprite: {
      const mask = bitmap(module, d.m);
      if (mask) masked(ctx, mask, d, (s) => {
        s.imageSmoothingEnabled = ctx.imageSmoothingEnabled;
        s.translate(d.cx - d.x, d.cy - d.y);
        s.rotate(-d.a * DEGREES);
        s.translate(d.ox, d.oy);
        s.scale(d.sx, d.sy);
        s.drawImage(image, -image.width / 2, -image.height / 2);
      });
      break;
    }
    default:
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(image, d.x, d.y);
  }
}

const lerp = (a, b, t) => a + (b - a) * t;

// The draw list between the previous one and the last, `t` of the way.
function between(prev, draw, t) {
  if (!prev || t >= 1 || prev.length !== draw.length) return draw;
  return draw.map((d, i) => {
    const p = prev[i];
    if (p.i !== d.i || p.t !== d.t || p.b !== d.b) return d;
    if (d.t === TYPE.needle || d.t === TYPE.sprite) {
      if (Math.abs(d.a - p.a) > 180) return d;   // a wrap, not a turn
      const e = { ...d, a: lerp(p.a, d.a, t) };
      if (d.t === TYPE.sprite) { e.ox = lerp(p.ox, d.ox, t); e.oy = lerp(p.oy, d.oy, t); }
      return e;
    }
    if (d.t === TYPE.moving || d.t === TYPE.slider) return { ...d, ox: lerp(p.ox, d.ox, t), oy: lerp(p.oy, d.oy, t) };
    return d;
  });
}

function paintGauge(g, draw) {
  const [w, h] = g.info.size;
  if (w <= 0 || h <= 0) return;
  if (!g.canvas) g.canvas = scratch(w, h);
  const ctx = g.canvas.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, w, h);
  for (const d of draw) drawItem(ctx, g.info.module, d);
}

function windowSize(w) {
  let width = w.width, height = w.height;
  if (width <= 0 || height <= 0) {
    width = 0; height = 0;
    for (const p of w.placements) {
      const r = cockpit.gauges[p].info.rect;
      width = Math.max(width, r[0] + r[2]);
      height = Math.max(height, r[1] + r[3]);
    }
  }
  return [Math.max(1, width), Math.max(1, height)];
}

function paintWindow(view) {
  const w = cockpit.windows[view.window];
  const ctx = view.canvas.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = PANEL_COLOUR;
  ctx.fillRect(0, 0, view.canvas.width, view.canvas.height);
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  for (const p of w.placements) {
    const g = cockpit.gauges[p];
    const r = g.info.rect;
    if (!g.draw.length || !g.canvas || r[2] <= 0 || r[3] <= 0) continue;
    ctx.drawImage(g.canvas, r[0], r[1], r[2], r[3]);
  }
  if (view.thumb) {
    const t = view.thumb.getContext('2d');
    t.clearRect(0, 0, view.thumb.width, view.thumb.height);
    t.drawImage(view.canvas, 0, 0, view.thumb.width, view.thumb.height);
  }
}

function paint(now) {
  requestAnimationFrame(paint);
  if (!cockpit.hello) return;
  const period = 1000 / (cockpit.hello.fps * cockpit.hello.speed);
  const changed = new Set();
  cockpit.gauges.forEach((g, index) => {
    const t = cockpit.interpolate ? Math.min(1, (now - g.arrived) / period) : 1;
    const moving = g.prev && t < 1;
    if (!g.dirty && !moving && g.painted) return;
    paintGauge(g, moving ? between(g.prev, g.draw, t) : g.draw);
    if (!g.painted) cockpit.paintedAt[index] = performance.now();
    g.painted = !moving;
    g.dirty = false;
    changed.add(g.info.window);
  });
  for (const view of cockpit.views) if (changed.has(view.window) || view.fresh) { paintWindow(view); view.fresh = false; }
}

// ---- the views

function viewOf(pathname) {
  if (pathname === '/panel') return { kind: 'panel' };
  if (pathname === '/inspect') return { kind: 'inspect' };
  if (pathname.startsWith('/window/')) return { kind: 'window', ident: decodeURIComponent(pathname.slice(8)) };
  return { kind: 'list' };
}

function windowCanvas(index) {
  const [width, height] = windowSize(cockpit.windows[index]);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.className = 'window';
  canvas.dataset.window = index;
  const view = { window: index, canvas, fresh: true };
  cockpit.views.push(view);
  attachMouse(view);
  return view;
}

function send(message) {
  if (cockpit.socket && cockpit.socket.readyState === WebSocket.OPEN) cockpit.socket.send(JSON.stringify(message));
}

function setWindowOpen(index, open) { send({ kind: 'window', window: index, open }); }

function build() {
  stage.textContent = '';
  cockpit.views = [];
  const view = viewOf(location.pathname);
  if (view.kind === 'window') {
    const index = cockpit.windows.findIndex((w) => w.ident === view.ident);
    if (index < 0) { stage.textContent = 'No window ' + view.ident + ' on this panel.'; return; }
    const v = windowCanvas(index);
    stage.appendChild(v.canvas);
    const closed = document.createElement('div');
    closed.id = 'closed';
    const open = document.createElement('button');
    open.textContent = 'Window ' + view.ident + ' is closed: open it';
    open.onclick = () => setWindowOpen(index, true);
    closed.appendChild(open);
    stage.appendChild(closed);
    v.closedNote = closed;
    const fit = () => {
      const s = Math.min(stage.clientWidth / v.canvas.width, stage.clientHeight / v.canvas.height);
      v.canvas.style.width = v.canvas.width * s + 'px';
      v.canvas.style.height = v.canvas.height * s + 'px';
    };
    addEventListener('resize', fit);
    fit();
  } else if (view.kind === 'panel') {
    cockpit.windows.forEach((w, index) => stage.appendChild(windowCanvas(index).canvas));
    const layout = () => {
      const main = cockpit.views[0];
      const s = main ? stage.clientWidth / main.canvas.width : 1;
      let fallback = 0;
      for (const v of cockpit.views) {
        const w = cockpit.windows[v.window];
        v.canvas.style.display = w.open ? 'block' : 'none';
        v.canvas.style.width = v.canvas.width * s + 'px';
        v.canvas.style.height = v.canvas.height * s + 'px';
        const pos = v.window === 0 ? [0, 0] : (w.position || [0.05 * (++fallback), 0.05 * fallback]);
        v.canvas.style.left = pos[0] * stage.clientWidth + 'px';
        v.canvas.style.top = pos[1] * stage.clientHeight + 'px';
      }
    };
    addEventListener('resize', layout);
    cockpit.relayout = layout;
    layout();
  } else if (view.kind === 'inspect') {
    buildInspector();
  } else {
    const list = document.createElement('div');
    list.id = 'list';
    cockpit.windows.forEach((w, index) => {
      const card = document.createElement('div');
      card.className = 'card';
      const v = windowCanvas(index);
      // A small picture of the window's own shape, fitted into the card by its style.
      const [width, height] = windowSize(w);
      const s = Math.min(488 / width, 320 / height);
      v.thumb = scratch(Math.round(width * s), Math.round(height * s));
      const link = document.createElement('a');
      link.href = '/window/' + encodeURIComponent(w.ident);
      link.textContent = (w.ident || 'window ' + index) + (w.title ? ': ' + w.title : '');
      const toggle = document.createElement('button');
      toggle.className = 'toggle';
      toggle.dataset.window = index;
      toggle.onclick = () => setWindowOpen(index, !cockpit.windows[index].open);
      card.append(v.thumb, link, ' ', toggle);
      list.appendChild(card);
    });
    stage.appendChild(list);
  }
  showWindows();
}

function showWindows() {
  for (const b of document.querySelectorAll('button.toggle')) b.textContent = cockpit.windows[b.dataset.window].open ? 'close' : 'open';
  for (const v of cockpit.views) if (v.closedNote) v.closedNote.style.display = cockpit.windows[v.window].open ? 'none' : 'flex';
  if (cockpit.relayout) cockpit.relayout();
}

// ---- the mouse

// The topmost gauge of the window under a point of the window, and the point in its own pixels.
function gaugeAt(view, wx, wy) {
  const placements = cockpit.windows[view.window].placements;
  for (let i = placements.length - 1; i >= 0; --i) {
    const g = cockpit.gauges[placements[i]];
    const [x, y, w, h] = g.info.rect;
    if (wx >= x && wy >= y && wx < x + w && wy < y + h && g.info.size[0] > 0 && g.info.size[1] > 0)
      return { gauge: placements[i], ...gaugePoint(g, wx, wy) };
  }
  return null;
}

function gaugePoint(g, wx, wy) {
  const [x, y, w, h] = g.info.rect;
  const clamp = (v, n) => Math.max(-MAX_DRAG_REACH, Math.min(n + MAX_DRAG_REACH, v));
  return {
    x: clamp(Math.floor((wx - x) * g.info.size[0] / w), g.info.size[0]),
    y: clamp(Math.floor((wy - y) * g.info.size[1] / h), g.info.size[1]),
  };
}

function windowPoint(view, e) {
  const r = view.canvas.getBoundingClientRect();
  return [(e.clientX - r.left) * view.canvas.width / r.width, (e.clientY - r.top) * view.canvas.height / r.height];
}

function attachMouse(view) {
  const c = view.canvas;
  let held = null, pending = null;
  c.addEventListener('contextmenu', (e) => e.preventDefault());
  c.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 && e.button !== 2) return;
    const hit = gaugeAt(view, ...windowPoint(view, e));
    if (!hit) return;
    e.preventDefault();
    c.setPointerCapture(e.pointerId);
    held = hit.gauge;
    cockpit.pressedAt = performance.now();
    send({ kind: 'press', gauge: hit.gauge, x: hit.x, y: hit.y, button: e.button === 2 ? 'right' : 'left' });
  });
  c.addEventListener('pointermove', (e) => {
    if (held === null) return;
    const first = pending === null;
    pending = { kind: 'move', gauge: held, ...gaugePoint(cockpit.gauges[held], ...windowPoint(view, e)) };
    // At most one move a display frame: the host applies them between its own frames anyway.
    if (first) requestAnimationFrame(() => { if (pending) send(pending); pending = null; });
  });
  const up = () => {
    if (held === null) return;
    if (pending) send(pending);
    pending = null;
    held = null;
    send({ kind: 'release' });
  };
  c.addEventListener('pointerup', up);
  c.addEventListener('pointercancel', up);
}

// ---- keys

const down = new Set();
addEventListener('keydown', (e) => {
  if (e.target instanceof HTMLInputElement) return;
  if (e.key === '?') { document.getElementById('help').classList.toggle('shown'); return; }
  const control = KEYS[e.key];
  if (!control || !cockpit.hello || !cockpit.hello.controls) return;
  e.preventDefault();
  if (down.has(control)) return;
  down.add(control);
  send({ kind: 'control', control, down: true });
});
addEventListener('keyup', (e) => {
  const control = KEYS[e.key];
  if (!control || !down.has(control)) return;
  down.delete(control);
  send({ kind: 'control', control, down: false });
});
addEventListener('blur', () => {
  for (const control of down) send({ kind: 'control', control, down: false });
  down.clear();
});
document.getElementById('helpbutton').onclick = () => document.getElementById('help').classList.toggle('shown');

// ---- sound

const buffers = new Map();   // url -> Promise of an AudioBuffer
const playing = new Map();   // sound id -> {url, loop, source}
const soundButton = document.getElementById('sound');

function decoded(url) {
  if (!buffers.has(url))
    buffers.set(url, fetch(url).then((r) => r.arrayBuffer()).then((b) => cockpit.sound.decodeAudioData(b)));
  return buffers.get(url);
}

function startVoice(id, voice) {
  if (!cockpit.sound || !voice.url) return;
  decoded(voice.url).then((buffer) => {
    if (playing.get(id) !== voice || voice.source) return;   // stopped, or restarted, meanwhile
    const source = cockpit.sound.createBufferSource();
    source.buffer = buffer;
    source.loop = voice.loop;
    source.connect(cockpit.sound.destination);
    source.onended = () => { if (playing.get(id) === voice && !voice.loop) playing.delete(id); };
    source.start();
    voice.source = source;
  }, () => {});
}

function stopVoice(id) {
  const voice = playing.get(id);
  playing.delete(id);
  if (voice && voice.source) voice.source.stop();
}

function onSound(s) {
  cockpit.soundEvents.push(s);
  if (s.event === 'start') {
    stopVoice(s.id);
    const voice = { url: s.url, loop: s.loop, source: null };
    playing.set(s.id, voice);
    startVoice(s.id, voice);
  } else if (s.event !== 'end') {
    stopVoice(s.id);
  } else if (playing.get(s.id) && !playing.get(s.id).loop) {
    playing.delete(s.id);
  }
}

function setSound(on) {
  cockpit.soundWanted = on;
  soundButton.textContent = 'sound: ' + (on ? 'on' : 'off');
  soundButton.classList.toggle('on', on);
  if (on) {
    if (!cockpit.sound) cockpit.sound = new AudioContext();
    cockpit.sound.resume();
    // The loops already going when sound came on.
    for (const [id, voice] of playing) if (voice.loop && !voice.source) startVoice(id, voice);
  } else if (cockpit.sound) {
    cockpit.sound.suspend();
  }
}

// Browsers let a page make sound only after the user did something; the first click turns it on.
// A click on the sound button itself decides by the button.
function firstClick() { if (cockpit.soundWanted === null) setSound(true); }
addEventListener('pointerdown', (e) => { if (e.target !== soundButton) firstClick(); }, true);
soundButton.onclick = () => setSound(!cockpit.soundWanted);

const smooth = document.getElementById('smooth');
smooth.onclick = () => {
  cockpit.interpolate = !cockpit.interpolate;
  smooth.textContent = 'smooth: ' + (cockpit.interpolate ? 'on' : 'off');
  smooth.classList.toggle('on', cockpit.interpolate);
};

// ---- the variable inspector

function buildInspector() {
  const box = document.createElement('div');
  box.id = 'inspect';
  if (!cockpit.hello.poke) {
    box.textContent = 'The variable inspector needs panelhost serve --allow-poke.';
    stage.appendChild(box);
    return;
  }
  const filter = document.createElement('input');
  filter.placeholder = 'filter';
  const table = document.createElement('table');
  box.append(filter, table);
  stage.appendChild(box);
  const rows = new Map();
  cockpit.onVariables = (list) => {
    const f = filter.value.toUpperCase();
    for (const [name, value] of list) {
      let row = rows.get(name);
      if (!row) {
        row = document.createElement('tr');
        const n = document.createElement('td'), v = document.createElement('td'), s = document.createElement('td');
        n.textContent = name;
        const input = document.createElement('input');
        const set = document.createElement('button');
        set.textContent = 'set';
        set.onclick = () => { const x = Number(input.value); if (input.value !== '' && Number.isFinite(x)) send({ kind: 'poke', variable: name, value: x }); };
        s.append(input, set);
        row.append(n, v, s);
        table.appendChild(row);
        rows.set(name, row);
      }
      row.children[1].textContent = value === null ? '-' : value;
      row.style.display = name.includes(f) ? '' : 'none';
    }
  };
  setInterval(() => send({ kind: 'variables' }), 500);
}

// ---- the connection

function onMessage(text) {
  const m = JSON.parse(text);
  if (m.kind === 'hello') {
    if (m.version !== PROTOCOL_VERSION) {
      status.textContent = 'panelhost speaks protocol ' + m.version + ', this page ' + PROTOCOL_VERSION + ': reload';
      cockpit.socket.close();
      return;
    }
    cockpit.hello = m;
    cockpit.frame = m.frame;
    cockpit.windows = m.windows;
    addFonts(m.fonts);
    const now = performance.now();
    cockpit.gauges = m.gauges.map((info) => ({ info, draw: info.draw, prev: null, arrived: now, canvas: null, dirty: true, painted: false }));
    build();
  } else if (m.kind === 'frame') {
    if (m.frame !== cockpit.frame + 1) cockpit.missedFrames += m.frame - cockpit.frame - 1;
    cockpit.frame = m.frame;
    cockpit.framesReceived += 1;
    if (m.fonts) addFonts(m.fonts);
    const now = performance.now();
    for (const [index, draw] of m.gauges) {
      const g = cockpit.gauges[index];
      g.prev = g.draw;
      g.draw = draw;
      g.arrived = now;
      g.dirty = true;
      g.painted = false;
    }
    if (m.windows) {
      for (const [index, open] of m.windows) cockpit.windows[index].open = open;
      showWindows();
    }
    if (m.sounds) for (const s of m.sounds) onSound(s);
    status.textContent = 'frame ' + m.frame;
  } else if (m.kind === 'variables') {
    if (cockpit.onVariables) cockpit.onVariables(m.variables);
  } else if (m.kind === 'notice') {
    status.textContent = m.text;
  }
}

function connect() {
  const socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
  cockpit.socket = socket;
  socket.onmessage = (e) => onMessage(e.data);
  socket.onclose = (e) => {
    cockpit.closed = { code: e.code, reason: e.reason };
    status.textContent = 'disconnected' + (e.reason ? ': ' + e.reason : '') + ' (reload to connect again)';
  };
}

connect();
requestAnimationFrame(paint);
