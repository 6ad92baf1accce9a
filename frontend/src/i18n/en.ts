// The English texts: the source of every key. The other tables have exactly these keys.
// Top-level keys are the namespaces; placeholders are {{name}}; there are no plural forms.
// Keys marked "shown nowhere" belong to the texts the application keeps, though no view
// shows them today.
export const en = {
  app: {
    name: "Palvo",
    tagline: "Local-first task planning", // shown nowhere
    // shown nowhere
    greeting: {
      placeholder: "Enter a name...",
      submit: "Greet",
    },
    dateTime: {
      sample: "Local time: {{value}}",
    },
  },
  navigation: {
    myDay: "My Day",
    tasks: "Tasks",
    projects: "Projects",
    addProject: "Add project",
    settings: "Settings",
  },
  tasks: {
    title: "Title",
    titlePlaceholder: "Write a task name",
    description: "Description",
    descriptionPlaceholder: "What is this task about?",
    dueTimestamp: "Due date",
    priority: "Priority",
    projects: "Projects",
    projectsSelected: "Projects selected",
    addTask: "Add",
    cancelTask: "Cancel",
    detailsTitle: "Task details",
    loadingProjects: "Loading projects",
    noProjectsAvailable: "No projects available",
    projectSearchPlaceholder: "Add projects",
    priorityLevels: {
      Lowest: "Lowest",
      Low: "Low",
      Normal: "Normal",
      High: "High",
      Urgent: "Urgent",
    },
    saveChanges: "Save changes",
    saveError: "Unable to save the task",
    saveTask: "Add task",
    titleRequired: "Task title is required.",
    collection: {
      activeStatus: "Active", // shown nowhere
      addTaskLabel: "Add task",
      columnLabels: {
        createdAt: "Created",
        dueAt: "Due",
        priority: "Priority",
        title: "Task",
        updatedAt: "Updated",
      },
      columnVisibilityLabel: "View",
      completionErrorFallback: "Unable to update task completion.",
      display: {
        activeStatus: "Active", // shown nowhere
        completedStatus: "Completed", // shown nowhere
        dueDateLabels: {
          lastWeekday: "Last {{weekday}}",
          nextWeekday: "Next {{weekday}}",
          today: "Today",
        },
        missingDueDateLabel: "No due date",
      },
      emptyDescription: "Add a task to begin your list.",
      emptyTitle: "No tasks",
      errorTitle: "Unable to load tasks",
      filterByLabel: "Filters", // shown nowhere
      listingErrorFallback: "Unable to load tasks.",
      loadingLabel: "Loading tasks...",
      noProjectsLabel: "No projects",
      projectFilterLabel: "Project", // shown nowhere
      retryLabel: "Retry",
      sortByLabel: "Sort by {{columnLabel}}",
    },
    filters: {
      status: "Status",
      due: "Due",
      priority: "Priority",
      project: "Project",
      clear: "Clear filters",
      statusOptions: {
        all: "All",
        active: "Active",
        completed: "Completed",
      },
      dueOptions: {
        any: "Any due date",
        overdue: "Overdue",
        today: "Today",
        upcoming: "Upcoming",
        noDue: "No due date",
        hasDue: "Has due date",
        custom: "Custom range",
      },
      customDueStart: "Start date",
      customDueStartShort: "Start",
      customDueEnd: "End date",
      customDueEndShort: "End",
    },
    completed: "Completed",
    deleted: "Deleted",
    restore: "Restore",
  },
  myDay: {
    quickAdd: "Quick add",
    quickAddError: "Unable to add the task",
    quickAddPlaceholder: "Add a task to My Day",
    completedToday: "Completed today",
    overdueToggle: "Show older overdue",
    pastDueRangeLabel: "Past due range",
    pastDueRange: {
      yesterday: "Yesterday",
      last7Days: "Last 7 days",
      last30Days: "Last 30 days",
      all: "All",
    },
  },
  projects: {
    cancelEdit: "Cancel edit",
    createError: "Unable to create the project",
    deleteError: "Unable to delete the project",
    deleteProject: "Delete",
    empty: "No tasks in this project",
    loadError: "Unable to load projects",
    moveProjectDown: "Move down",
    moveProjectUp: "Move up",
    newProjectName: "New project {{count}}",
    noProjects: "No projects",
    projectActions: "Project actions for {{name}}",
    projectColor: "Project color for {{name}}",
    projectName: "Project name",
    updateError: "Unable to update the project",
    editNameAndColor: "Edit name and color",
    reorderError: "Unable to reorder projects",
    saveProjectChanges: "Save project changes",
    taskCount: "{{count}} tasks",
  },
  shell: {
    details: "Details",
    todayList: "Today",
    emptyTasks: "No tasks yet", // shown nowhere
    notConfigured: "Not configured", // shown nowhere
    settingsSubtitle: "Language, theme, and app details",
    tasksSubtitle: "All tasks, including unscheduled and unassigned items",
    stats: {
      dueToday: "Due today",
    },
  },
  settings: {
    language: "Language",
    languageDescription: "Changes the interface language",
    languageOptions: {
      en: "English",
      zhHans: "简体中文",
      zhHant: "繁體中文",
      fr: "Français",
    },
    theme: "Theme",
    themeDescription: "Controls the local app color scheme",
    easyModeOpacity: "Easy mode opacity",
    easyModeOpacityDescription: "Controls Easy mode transparency",
    themeOptions: {
      system: "System",
      light: "Light",
      dark: "Dark",
    },
    preferencesTitle: "Preferences",
    preferencesDescription: "These settings stay on this device",
    aboutVersion: "About",
    aboutDescription: "Local desktop build information",
    appName: "App",
    version: "Version",
    loadError: "Unable to load settings.",
    saveError: "Unable to save settings.",
  },
  easyMode: {
    title: "Easy mode",
    desktopAttachmentFallbackError: "Easy mode stayed on top because desktop attachment failed",
    dockHandle: "Show Easy mode",
    pinButton: "Stick Easy mode to top",
    pinError: "Unable to change pin state",
    planMyDayButton: "Plan My Day",
    openMyDayError: "Unable to open My Day",
  },
}

export type Translation = typeof en
