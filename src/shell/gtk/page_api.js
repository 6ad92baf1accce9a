// The page API: injected at document start into the top frame of the app's own
// pages, before any script of the page. It defines window.__PALVO_SHELL__:
//   isShell                      true: the page runs inside the shell
//   invoke(cmd, args, options)   a promise of the reply value; a rejection carries
//                                the value the back end rejected with, unchanged
//   listen(event, handler)       a promise of the unlisten function; the handler
//                                gets { event, id, payload } for each event
//   log(level, message, location) forwards one record to the back end's log
// The transport is the "palvo" script message handler with reply: the message is
// the JSON text of { cmd, args, token }, the reply the object { ok, value }, value
// being the JSON text of the back end's answer.
// The token is this web view's secret, written into this script by the shell: a
// frame of another origin can reach the message handler, but not this closure, so
// the shell refuses every message that lacks it.
(() => {
    "use strict";
    if (Object.prototype.hasOwnProperty.call(window, "__PALVO_SHELL__"))
        return;

    const token = "@PALVO_PAGE_TOKEN@";
    const channel = window.webkit.messageHandlers.palvo;
    const post = channel.postMessage.bind(channel);
    const stringify = JSON.stringify;
    const parse = JSON.parse;
    const PromiseType = Promise;

    const listeners = new Map(); // event name -> Map(listener id -> handler)
    let nextListenerId = 1;

    const logLevels = { trace: 1, debug: 2, info: 3, warn: 4, error: 5 };

    function invoke(cmd, args = {}, options = undefined) {
        void options; // accepted for callers that pass headers; nothing uses them
        return new PromiseType((resolve, reject) => {
            if (typeof cmd !== "string") {
                reject("invalid command: the name must be a string");
                return;
            }
            let message;
            try {
                message = stringify({ cmd, args, token });
            } catch (error) {
                reject(`invalid args for command ${cmd}: ${String(error && error.message ? error.message : error)}`);
                return;
            }
            post(message).then(
                (envelope) => {
                    let value;
                    try {
                        value = parse(envelope.value);
                    } catch (_) {
                        reject(`invalid reply for command ${cmd}`);
                        return;
                    }
                    if (envelope.ok === true)
                        resolve(value);
                    else
                        reject(value);
                },
                (error) => reject(String(error && error.message ? error.message : error)),
            );
        });
    }

    function removeListener(event, id) {
        const handlers = listeners.get(event);
        if (!handlers)
            return;
        handlers.delete(id);
        if (handlers.size === 0)
            listeners.delete(event);
    }

    async function listen(event, handler) {
        if (typeof handler !== "function")
            throw "listen: the handler must be a function";
        const id = nextListenerId++;
        if (!listeners.has(event))
            listeners.set(event, new Map());
        listeners.get(event).set(id, handler);
        try {
            await invoke("plugin:event|listen", { event, handler: id });
        } catch (error) {
            removeListener(event, id);
            throw error;
        }
        let listening = true;
        return () => {
            if (!listening)
                return;
            listening = false;
            removeListener(event, id);
            invoke("plugin:event|unlisten", { event, eventId: id }).catch(() => {});
        };
    }

    function log(level, message, location = undefined) {
        const number = typeof level === "number" ? level : logLevels[String(level).toLowerCase()];
        const args = { level: number === undefined ? level : number, message: String(message) };
        if (location !== undefined && location !== null)
            args.location = String(location);
        return invoke("plugin:log|log", args);
    }

    // Called by the shell for every event sent to this page.
    function dispatch(event, payload) {
        const handlers = listeners.get(event);
        if (!handlers)
            return;
        for (const [id, handler] of [...handlers]) {
            try {
                handler({ event, id, payload });
            } catch (error) {
                console.error(error);
            }
        }
    }

    const api = Object.freeze({ isShell: true, invoke, listen, log, __dispatch: dispatch });
    Object.defineProperty(window, "__PALVO_SHELL__", {
        value: api,
        writable: false,
        enumerable: false,
        configurable: false,
    });
})();
