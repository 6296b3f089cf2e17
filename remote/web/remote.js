// The remote page of the QR5530 panel. It talks to the panel over one
// WebSocket (docs/remote.md lists the messages): first the pairing code,
// then every edit as a "set" message; the panel answers with the changes
// it made, whoever made them, so the page shows what the panel holds.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const OUTPUTS = 8;
  const INPUTS = 8;
  const BANDS = 15;
  // The panel takes at most 20 messages a second; a dragged slider sends
  // its latest value at most this often.
  const SEND_EVERY_MS = 60;
  // A control the finger is on (or left a moment ago) keeps its own value
  // against echoes of the values it sent before.
  const HOLD_MS = 600;

  let socket = null;
  let code = '';
  let paired = false;
  let editable = false;
  let stayAway = false; // the panel sent the page away: no reconnecting
  let reconnectTimer = null;
  let eq = null;
  const watch = { output: 1, band: 1 };

  // ---- the connection ------------------------------------------------------

  function connect() {
    clearTimeout(reconnectTimer);
    showLink('connecting-panel');
    socket = new WebSocket('ws://' + location.host + '/ws');
    socket.addEventListener('message', (event) => {
      let msg;
      try { msg = JSON.parse(event.data); } catch (e) { return; }
      if (msg && typeof msg.type === 'string' && handlers[msg.type]) handlers[msg.type](msg);
    });
    socket.addEventListener('close', () => {
      socket = null;
      paired = false;
      setEditable(false);
      showLink('closed');
      if (stayAway) return;
      showBanner('The connection to the panel is lost; trying again…');
      reconnectTimer = setTimeout(connect, 2000);
    });
  }

  function send(message) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  }

  // Edits go out in order, the latest value of each element only, paced.
  const queue = new Map();
  let pacer = null;
  function sendSet(param, channel, band, value) {
    const key = param + '/' + channel + '/' + band;
    const m = { type: 'set', param: param, value: value };
    if (channel) m.channel = channel;
    if (band) m.band = band;
    queue.delete(key);
    queue.set(key, m);
    if (!pacer) flush();
  }
  function flush() {
    const next = queue.entries().next();
    if (next.done) { pacer = null; return; }
    queue.delete(next.value[0]);
    send(next.value[1]);
    pacer = setTimeout(flush, SEND_EVERY_MS);
  }

  const handlers = {
    hello() {
      if (code) send({ type: 'pair', code: code });
      else showPair('');
    },
    paired() {
      paired = true;
      hideBanner();
      $('pair').hidden = true;
      $('main').hidden = false;
      send({ type: 'watch', output: watch.output, band: watch.band });
    },
    state(m) {
      m.inputs.forEach((s, i) => showStrip('in', i + 1, s.level, s.mute));
      m.outputs.forEach((s, i) => showStrip('out', i + 1, s.level, s.mute));
      showStrip('master', 0, m.master.level, m.master.mute);
      showMemories(m.memories);
      if (m.channels) showChannelNames(m.channels);
      if (m.ab) showAb(m.ab);
      showLinkState(m);
    },
    change(m) {
      const p = m.param;
      if (p === 'in-level') showLevel('in', m.channel, m.value);
      else if (p === 'in-mute') showMute('in', m.channel, m.value);
      else if (p === 'out-level') showLevel('out', m.channel, m.value);
      else if (p === 'out-mute') showMute('out', m.channel, m.value);
      else if (p === 'master-level') showLevel('master', 0, m.value);
      else if (p === 'master-mute') showMute('master', 0, m.value);
    },
    eq(m) {
      if (m.output !== watch.output) return;
      eq = m;
      showEq();
    },
    link: showLinkState,
    names(m) {
      showMemories(m.memories);
      if (m.channels) showChannelNames(m.channels);
    },
    ab: showAb,
    recall(m) {
      const text = { started: 'Recalling memory ' + m.memory + '…',
                     done: 'Memory ' + m.memory + ' recalled.',
                     failed: 'Memory ' + m.memory + ' did not arrive.' }[m.state];
      $('recallState').textContent = text || '';
    },
    ok() {},
    error(m) {
      if (m.code === 'bad-code' || m.code === 'pairing-paused' || m.code === 'not-paired') {
        code = '';
        showPair(m.message);
      } else if (m.code === 'no-link' || m.code === 'busy') {
        setEditable(false);
      } else if (m.code !== 'too-fast') {
        flash(m.message);
      }
    },
    bye(m) {
      stayAway = true;
      code = '';
      showBanner('The panel closed this page: ' + m.reason + '. Reload the page to connect again.');
    },
  };

  // ---- pairing -------------------------------------------------------------

  function showPair(error) {
    $('main').hidden = true;
    $('pair').hidden = false;
    $('pairError').textContent = error || '';
    $('code').focus();
  }

  $('pairForm').addEventListener('submit', (event) => {
    event.preventDefault();
    const given = $('code').value.trim();
    if (!/^[0-9]{6}$/.test(given)) {
      $('pairError').textContent = 'The code is six digits.';
      return;
    }
    code = given;
    $('pairError').textContent = '';
    send({ type: 'pair', code: code });
  });

  // ---- link state ----------------------------------------------------------

  const LINK_TEXT = {
    linked: 'Linked to the unit',
    connecting: 'Linking to the unit…',
    offline: 'No unit (demonstration)',
    lost: 'Link to the unit lost',
    closed: 'No connection to the panel',
    'connecting-panel': 'Connecting to the panel…',
  };

  function showLink(state) {
    const el = $('link');
    el.textContent = LINK_TEXT[state] || state;
    el.className = 'link ' + state;
  }

  function showLinkState(m) {
    showLink(m.link);
    setEditable(m.editable);
    if (m.link !== 'linked') showBanner(LINK_TEXT[m.link] + ': edits are refused until the link is back.');
    else if (m.busy) showBanner('The panel is waiting for the unit…');
    else hideBanner();
  }

  function setEditable(on) {
    editable = !!on && paired;
    document.querySelectorAll('.edit').forEach((el) => { el.disabled = !editable; });
    if (!editable) queue.clear();
  }

  function showBanner(text) { const b = $('banner'); b.textContent = text; b.hidden = false; }
  function hideBanner() { $('banner').hidden = true; }
  let flashTimer = null;
  function flash(text) {
    showBanner(text);
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => { if (editable) hideBanner(); }, 3000);
  }

  // ---- tabs ----------------------------------------------------------------

  const tabs = Array.from(document.querySelectorAll('[role="tab"]'));
  tabs.forEach((tab) => tab.addEventListener('click', () => {
    tabs.forEach((t) => {
      const on = t === tab;
      t.setAttribute('aria-selected', on ? 'true' : 'false');
      $(t.getAttribute('aria-controls')).hidden = !on;
    });
    if (tab.id === 'tab-eq') drawCurve();
  }));

  // ---- faders and mutes ----------------------------------------------------

  const PARAMS = {
    in: { level: 'in-level', mute: 'in-mute', name: (c) => 'IN ' + c },
    out: { level: 'out-level', mute: 'out-mute', name: (c) => 'OUT' + c },
    master: { level: 'master-level', mute: 'master-mute', name: () => 'MASTER' },
  };
  const strips = {};

  function levelText(k) { return k === 0 ? 'OFF' : String(k - 80); }

  function held(el) { return el.dataset.touched && Date.now() - Number(el.dataset.touched) < HOLD_MS; }
  function touch(el) { el.dataset.touched = String(Date.now()); }

  function makeStrip(kind, channel, parent) {
    const p = PARAMS[kind];
    const row = document.createElement('div');
    row.className = 'strip' + (kind === 'master' ? ' master' : '');
    row.id = kind + channel;
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = p.name(channel);
    const given = document.createElement('small');
    name.append(given);
    const fader = document.createElement('input');
    fader.type = 'range';
    fader.min = '0';
    fader.max = '86';
    fader.step = '1';
    fader.className = 'fader edit';
    fader.setAttribute('aria-label', p.name(channel) + ' level');
    const value = document.createElement('output');
    value.textContent = 'OFF';
    const mute = document.createElement('button');
    mute.type = 'button';
    mute.className = 'mute edit';
    mute.textContent = 'MUTE';
    mute.setAttribute('aria-pressed', 'false');
    mute.setAttribute('aria-label', p.name(channel) + ' mute');
    const ch = kind === 'master' ? 0 : channel;
    const hold = () => touch(fader);
    fader.addEventListener('pointerdown', hold);
    fader.addEventListener('input', () => {
      touch(fader);
      const k = Number(fader.value);
      value.textContent = levelText(k);
      sendSet(p.level, ch, 0, k);
    });
    mute.addEventListener('click', () => {
      const on = mute.getAttribute('aria-pressed') !== 'true';
      touch(mute);
      mute.setAttribute('aria-pressed', on ? 'true' : 'false');
      sendSet(p.mute, ch, 0, on ? 1 : 0);
    });
    row.append(name, fader, value, mute);
    parent.append(row);
    strips[kind + ch] = { fader: fader, value: value, mute: mute, given: given, title: p.name(channel) };
  }

  // The names the user gave the channels, under their numbers.
  function showChannelNames(channels) {
    [['in', channels.inputs], ['out', channels.outputs]].forEach(([kind, names]) => {
      (names || []).forEach((n, i) => {
        const s = strips[kind + (i + 1)];
        if (!s) return;
        const name = typeof n === 'string' ? n : '';
        const title = name ? s.title + ' ' + name : s.title;
        s.given.textContent = name;
        s.fader.setAttribute('aria-label', title + ' level');
        s.mute.setAttribute('aria-label', title + ' mute');
      });
    });
  }

  for (let c = 1; c <= OUTPUTS; ++c) makeStrip('out', c, $('outputs'));
  makeStrip('master', 0, $('outputs'));
  for (let c = 1; c <= INPUTS; ++c) makeStrip('in', c, $('inputs'));

  function showLevel(kind, channel, k) {
    const s = strips[kind + channel];
    if (!s || held(s.fader)) return;
    s.fader.value = String(k);
    s.value.textContent = levelText(k);
  }
  function showMute(kind, channel, m) {
    const s = strips[kind + channel];
    if (!s || held(s.mute)) return;
    // A channel counts as muted at exactly 1, the master at anything but 0.
    const on = kind === 'master' ? m !== 0 : m === 1;
    s.mute.setAttribute('aria-pressed', on ? 'true' : 'false');
  }
  function showStrip(kind, channel, level, mute) {
    showLevel(kind, channel, level);
    showMute(kind, channel, mute);
  }

  // ---- equaliser -----------------------------------------------------------

  function choiceRow(parent, count, label, onPick) {
    const buttons = [];
    for (let i = 1; i <= count; ++i) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label(i);
      b.setAttribute('aria-pressed', i === 1 ? 'true' : 'false');
      b.addEventListener('click', () => onPick(i));
      parent.append(b);
      buttons.push(b);
    }
    return (picked) => buttons.forEach((b, i) => b.setAttribute('aria-pressed', i + 1 === picked ? 'true' : 'false'));
  }

  const pickOutput = choiceRow($('eqOutputs'), OUTPUTS, (i) => 'OUT' + i, (o) => {
    watch.output = o;
    pickOutput(o);
    send({ type: 'watch', output: watch.output, band: watch.band });
  });
  const pickBand = choiceRow($('eqBands'), BANDS, (i) => String(i), (b) => selectBand(b));

  function selectBand(b) {
    watch.band = b;
    pickBand(b);
    showEq(true);
    send({ type: 'watch', output: watch.output, band: watch.band });
  }

  const knobs = [
    { id: 'eqFreq', param: 'out-eq-freq', field: 'freq', text: 'freqText', unit: 'Hz' },
    { id: 'eqGain', param: 'out-eq-gain', field: 'gain', text: 'gainText', unit: '' },
    { id: 'eqQ', param: 'out-eq-q', field: 'q', text: 'qText', unit: '' },
  ];
  knobs.forEach((k) => {
    const el = $(k.id);
    el.addEventListener('pointerdown', () => touch(el));
    el.addEventListener('input', () => {
      touch(el);
      sendSet(k.param, watch.output, watch.band, Number(el.value));
    });
  });

  function showEq(force) {
    if (!eq) return;
    const band = eq.bands[watch.band - 1];
    if (band) {
      knobs.forEach((k) => {
        const el = $(k.id);
        if (force || !held(el)) el.value = String(band[k.field]);
        $(k.id + 'Text').textContent = band[k.text] + (k.unit && band.hz ? ' ' + k.unit : '');
      });
    }
    $('eqBypass').hidden = !eq.bypass;
    drawCurve();
  }

  // The graph as the panel draws it: 20 Hz to 20 kHz across, +12 dB to
  // -18 dB down; the curve's 300 points are 100 a decade from 20 Hz.
  const TOP_DB = 12;
  const BOTTOM_DB = -18;
  function drawCurve() {
    const canvas = $('curve');
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(canvas.clientWidth * ratio);
    const h = Math.round(canvas.clientHeight * ratio);
    if (!w || !h) return;
    canvas.width = w;
    canvas.height = h;
    const g = canvas.getContext('2d');
    const x = (hz) => Math.log10(hz / 20) / 3 * w;
    const y = (db) => (TOP_DB - db) / (TOP_DB - BOTTOM_DB) * h;
    g.clearRect(0, 0, w, h);
    g.lineWidth = ratio;
    g.strokeStyle = '#263042';
    g.fillStyle = '#6d7f9b';
    g.font = (11 * ratio) + 'px sans-serif';
    [[100, '100'], [1000, '1k'], [10000, '10k']].forEach(([hz, label]) => {
      g.beginPath(); g.moveTo(x(hz), 0); g.lineTo(x(hz), h); g.stroke();
      g.fillText(label, x(hz) + 3 * ratio, h - 4 * ratio);
    });
    [6, -6, -12].forEach((db) => { g.beginPath(); g.moveTo(0, y(db)); g.lineTo(w, y(db)); g.stroke(); });
    [6, 0, -6, -12].forEach((db) => g.fillText((db > 0 ? '+' : '') + db + ' dB', 3 * ratio, y(db) - 3 * ratio));
    g.strokeStyle = '#3c4a64';
    g.beginPath(); g.moveTo(0, y(0)); g.lineTo(w, y(0)); g.stroke();
    if (!eq) return;
    g.strokeStyle = eq.bypass ? '#8fa3bf' : '#3fa7ff';
    g.lineWidth = 2 * ratio;
    g.beginPath();
    eq.curve.forEach((db, i) => {
      const px = (i + 1) / 300 * w;
      const py = y(Math.max(BOTTOM_DB, Math.min(TOP_DB, db)));
      if (i === 0) g.moveTo(px, py); else g.lineTo(px, py);
    });
    g.stroke();
    eq.bands.forEach((b, i) => {
      if (!b.hz) return;
      const selected = i + 1 === watch.band;
      g.fillStyle = selected ? '#ff9a2e' : '#c0ffff';
      g.beginPath();
      g.arc(x(b.hz), y(Math.max(BOTTOM_DB, Math.min(TOP_DB, b.gain - 18))), (selected ? 7 : 5) * ratio, 0, 2 * Math.PI);
      g.fill();
    });
  }

  // A tap on the graph picks the band whose handle is nearest.
  $('curve').addEventListener('click', (event) => {
    if (!eq) return;
    const r = event.currentTarget.getBoundingClientRect();
    const px = event.clientX - r.left;
    const py = event.clientY - r.top;
    let best = 0;
    let bestD = Infinity;
    eq.bands.forEach((b, i) => {
      if (!b.hz) return;
      const bx = Math.log10(b.hz / 20) / 3 * r.width;
      const by = (TOP_DB - (b.gain - 18)) / (TOP_DB - BOTTOM_DB) * r.height;
      const d = (bx - px) ** 2 + (by - py) ** 2;
      if (d < bestD) { bestD = d; best = i + 1; }
    });
    if (best) selectBand(best);
  });
  window.addEventListener('resize', drawCurve);

  // ---- A/B compare ---------------------------------------------------------

  // The two memories with their names; the live one lit. A tap on a side
  // switches to it, the middle button to the other.
  function showAb(m) {
    const label = (side, memory, name) => side + ' · ' + memory + (name ? ' ' + name : '');
    $('abA').textContent = label('A', m.a, m.aName);
    $('abB').textContent = label('B', m.b, m.bName);
    $('abA').setAttribute('aria-pressed', m.live === 'A' ? 'true' : 'false');
    $('abB').setAttribute('aria-pressed', m.live === 'B' ? 'true' : 'false');
    $('ab').dataset.live = m.live || '';
    $('ab').dataset.pending = m.pending ? 'true' : 'false';
    let text = 'Neither memory is live yet: tap A or B.';
    if (m.pending) text = 'Switching…';
    else if (m.live) text = m.live + ' is live: memory ' + (m.live === 'A' ? m.a : m.b) + '.';
    $('abState').textContent = text;
  }
  $('abA').addEventListener('click', () => send({ type: 'ab-switch', side: 'A' }));
  $('abB').addEventListener('click', () => send({ type: 'ab-switch', side: 'B' }));
  $('abSwitch').addEventListener('click', () => send({ type: 'ab-switch' }));

  // ---- memories ------------------------------------------------------------

  function showMemories(names) {
    const list = $('memoryList');
    list.replaceChildren();
    names.forEach((n, i) => {
      const li = document.createElement('li');
      const number = document.createElement('span');
      number.className = 'number';
      number.textContent = String(i + 1);
      const name = document.createElement('span');
      name.textContent = n || 'no name';
      if (!n) name.className = 'unnamed';
      const recall = document.createElement('button');
      recall.type = 'button';
      recall.className = 'edit';
      recall.textContent = 'Recall';
      recall.setAttribute('aria-label', 'Recall memory ' + (i + 1));
      recall.disabled = !editable;
      let armed = null;
      // Two taps: a recall replaces every setting of the unit.
      recall.addEventListener('click', () => {
        if (armed) {
          clearTimeout(armed);
          armed = null;
          recall.textContent = 'Recall';
          recall.classList.remove('confirm');
          send({ type: 'recall', memory: i + 1 });
          return;
        }
        recall.textContent = 'Tap to recall';
        recall.classList.add('confirm');
        armed = setTimeout(() => {
          armed = null;
          recall.textContent = 'Recall';
          recall.classList.remove('confirm');
        }, 3000);
      });
      li.append(number, name, recall);
      list.append(li);
    });
  }
  showMemories(new Array(10).fill(''));

  setEditable(false);
  connect();
})();
