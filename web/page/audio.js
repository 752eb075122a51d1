// The game's sound through an AudioWorklet where the browser has one: the worklet plays on the
// audio thread from a queue of frames that it asks the main thread to mix ahead of time, about
// 85 ms of them, so that a slow frame of the game is not heard. Without a worklet the game opens
// SDL's audio, on the deprecated ScriptProcessorNode, as before.
"use strict";

window.FurrowAudio = () => {
  // Frames asked for at a time, and the most kept queued or asked for.
  const CHUNK = 1024;
  const AHEAD = 4096;
  let context = null;
  let node = null;
  let mixedFrames = 0;

  // Runs in the worklet's own scope, from its source text.
  const worklet = (chunk, ahead) => {
    class FurrowMix extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = [];
        this.offset = 0; // frames of the first chunk already played
        this.queued = 0; // frames queued, and asked for but not come
        this.port.onmessage = (event) => this.queue.push(event.data);
      }

      process(inputs, outputs) {
        const [left, right] = outputs[0];
        let at = 0;
        while (at < left.length && this.queue.length > 0) {
          const frames = this.queue[0];
          const n = Math.min(left.length - at, frames.length / 2 - this.offset);
          for (let i = 0; i < n; i += 1) {
            left[at + i] = frames[(this.offset + i) * 2];
            right[at + i] = frames[(this.offset + i) * 2 + 1];
          }
          at += n;
          this.offset += n;
          if (this.offset * 2 >= frames.length) {
            this.queue.shift();
            this.offset = 0;
          }
        }
        // What did not come in time is silence: played, not owed.
        this.queued -= at;
        while (this.queued < ahead) {
          this.port.postMessage(chunk);
          this.queued += chunk;
        }
        return true;
      }
    }
    registerProcessor("furrow-mix", FurrowMix);
  };

  const start = (module, output, rate) => {
    if (typeof AudioWorkletNode !== "function" || !window.AudioContext) return 0;
    try {
      context = new AudioContext({ sampleRate: rate, latencyHint: "interactive" });
    } catch (error) {
      return 0; // a rate the browser will not run at: SDL's audio resamples
    }
    if (!context.audioWorklet) {
      context.close();
      context = null;
      return 0;
    }
    const source = `(${worklet.toString()})(${CHUNK}, ${AHEAD});`;
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    context.audioWorklet
      .addModule(url)
      .then(() => {
        node = new AudioWorkletNode(context, "furrow-mix", {
          numberOfInputs: 0,
          outputChannelCount: [2],
        });
        node.port.onmessage = (event) => {
          const frames = event.data;
          const at = module._furrow_audio_mix(output, frames) >> 2;
          const mixed = module.HEAPF32.slice(at, at + frames * 2);
          mixedFrames += frames;
          node.port.postMessage(mixed, [mixed.buffer]);
        };
        node.connect(context.destination);
      })
      .catch((error) => console.warn(`furrow: no sound (${error && error.message})`));
    // Sound starts on the first touch or key, as browsers ask.
    const resume = () => {
      if (context && context.state === "suspended" && !document.hidden) context.resume();
    };
    for (const kind of ["pointerdown", "keydown", "touchend"]) {
      document.addEventListener(kind, resume, { capture: true });
    }
    resume();
    return 1;
  };

  const stop = () => {
    if (node) node.disconnect();
    if (context) context.close();
    node = null;
    context = null;
  };

  // For the tests: the context, and the frames the worklet was given so far (none without one).
  return { start, stop, context: () => context, mixedFrames: () => mixedFrames };
};
