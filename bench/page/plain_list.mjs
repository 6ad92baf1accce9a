// The baseline of the task page benchmarks: a plain script with no framework, in the same page
// as palvo's views. It makes the same commands through the page API, sorts the rows the same
// way (priority descending, then due descending with undated tasks first), counts My Day the
// same way, and draws only the rows in view (same height and texts) into a box of the size of
// palvo's list, redrawn synchronously on scroll. It is triggered by real events like palvo:
// a click on its button or Enter in its input, so both are timed by the same frame probe.
//
// window.__plainList.prepare(rect, rowHeight) places the box, its button, input and counters;
// .setAction(action) chooses what the next trigger does; .show(visible) and .clear().

// Installs window.__plainList in the current page; run once per page load.
export const plainListScript = `
  const shell = window.__PALVO_SHELL__;
  const priorityNames = { 1: "Lowest", 2: "Low", 3: "Normal", 4: "High", 5: "Urgent" };
  const timeFormat = new Intl.DateTimeFormat(undefined, { hour: "numeric", minute: "2-digit" });
  const fixed = (element, style) => Object.assign(element.style, { position: "fixed", zIndex: 1000, ...style });

  const root = document.createElement("div");
  root.id = "plain-root";
  root.style.display = "none";
  const go = document.createElement("button");
  go.id = "plain-go";
  go.textContent = "Run";
  fixed(go, { left: "0px", top: "0px", width: "120px", height: "32px" });
  const input = document.createElement("input");
  input.id = "plain-input";
  fixed(input, { left: "130px", top: "0px", width: "240px", height: "32px" });
  const counters = document.createElement("div");
  counters.id = "plain-counters";
  fixed(counters, { left: "380px", top: "0px", height: "32px", background: "white", display: "flex", gap: "12px" });
  const viewport = document.createElement("div");
  viewport.id = "plain-viewport";
  fixed(viewport, { overflow: "auto", background: "white", font: "14px sans-serif" });
  const spacer = document.createElement("div");
  spacer.style.position = "relative";
  viewport.append(spacer);
  root.append(go, input, counters, viewport);
  document.body.append(root);

  let rowHeight = 64;
  let rows = [];
  let action = null;

  const compare = (a, b) =>
    b.priority - a.priority || (b.dueAt ?? Number.MAX_SAFE_INTEGER) - (a.dueAt ?? Number.MAX_SAFE_INTEGER);
  const dayStart = (offset) => {
    const date = new Date();
    date.setHours(0, 0, 0, 0);
    date.setDate(date.getDate() + offset);
    return Math.floor(date.getTime() / 1000);
  };
  // My Day's list from the start of yesterday to the end of today, as palvo sends it.
  const myDayFilters = () => ({ deleted: false, dueAtStart: dayStart(-1), dueAtEnd: dayStart(1) });
  const filtersOf = (list) => (list === "myDay" ? myDayFilters() : { deleted: false });

  function drawRows() {
    const first = Math.floor(viewport.scrollTop / rowHeight);
    const last = Math.min(rows.length, Math.ceil((viewport.scrollTop + viewport.clientHeight) / rowHeight));
    spacer.style.height = rows.length * rowHeight + "px";
    spacer.replaceChildren();
    const now = Date.now();
    for (let index = first; index < last; ++index) {
      const task = rows[index];
      const row = document.createElement("div");
      row.dataset.plainRow = String(task.id);
      Object.assign(row.style, {
        position: "absolute", top: index * rowHeight + "px", height: rowHeight + "px", left: "0", right: "0",
        display: "flex", alignItems: "center", gap: "12px", borderBottom: "1px solid #ddd",
      });
      const check = document.createElement("span");
      check.setAttribute("role", "checkbox");
      check.setAttribute("aria-checked", String(task.completedAt !== null));
      check.textContent = task.completedAt !== null ? "[x]" : "[ ]";
      const title = document.createElement("span");
      title.dataset.plainTitle = "";
      title.textContent = task.title;
      const due = document.createElement("span");
      due.textContent = task.dueAt === null ? "No due date" : timeFormat.format(task.dueAt * 1000);
      if (task.dueAt !== null && task.completedAt === null && task.dueAt * 1000 < now) due.style.color = "red";
      const priority = document.createElement("span");
      priority.textContent = priorityNames[task.priority] ?? "";
      row.append(check, title, due, priority);
      spacer.append(row);
    }
  }

  // My Day's three counts and its visible rows: due today in any state (older overdue hidden).
  function myDayRows(tasks) {
    const today = dayStart(0);
    const tomorrow = dayStart(1);
    const stats = [0, 0, 0];
    const visible = [];
    for (const task of tasks) {
      const open = task.completedAt === null;
      if (task.dueAt === null || task.dueAt >= tomorrow) continue;
      if (task.dueAt >= today) {
        stats[open ? 0 : 1] += 1;
        visible.push(task);
      } else if (open) stats[2] += 1;
    }
    counters.replaceChildren(...stats.map((value) => {
      const counter = document.createElement("span");
      counter.dataset.plainCounter = "";
      counter.textContent = String(value);
      return counter;
    }));
    return visible;
  }

  // The previous list is let go before the new one is asked for: only the list shown is kept.
  async function showList(list) {
    rows = [];
    const tasks = await shell.invoke("list_tasks", { filters: filtersOf(list) });
    rows = (list === "myDay" ? myDayRows(tasks) : tasks).sort(compare);
    drawRows();
  }

  async function run() {
    const current = action;
    if (current.kind === "list") await showList(current.list);
    if (current.kind === "add") {
      const dueAt = dayStart(1) - 60;
      await shell.invoke("create_task", { input: { completed: false, dueAt, priority: 3, title: input.value } });
      await showList("myDay");
    }
    if (current.kind === "complete") {
      await shell.invoke("set_task_completed", { id: current.id, completed: current.completed });
      await showList("tasks");
    }
  }

  viewport.addEventListener("scroll", drawRows);
  go.addEventListener("click", () => void run());
  input.addEventListener("keydown", (event) => {
    if (event.key === "Enter") void run();
  });
  // A click on a row's checkbox completes or reopens its task.
  viewport.addEventListener("click", (event) => {
    const row = event.target.closest("[data-plain-row]");
    if (!row || event.target.getAttribute("role") !== "checkbox") return;
    action = { kind: "complete", id: Number(row.dataset.plainRow), completed: event.target.getAttribute("aria-checked") !== "true" };
    void run();
  });

  window.__plainList = {
    prepare(rect, height) {
      rowHeight = height;
      fixed(viewport, { left: rect.left + "px", top: rect.top + "px", width: rect.width + "px", height: rect.height + "px" });
    },
    setAction(next) {
      action = next;
    },
    show(visible) {
      root.style.display = visible ? "" : "none";
    },
    clear() {
      rows = [];
      viewport.scrollTop = 0;
      spacer.replaceChildren();
      counters.replaceChildren();
      input.value = "";
    },
  };`;

export async function installPlainList(driver) {
  await driver.executeScript(plainListScript);
}
