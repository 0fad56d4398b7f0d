# Settings for the browser build (filled in by the web build).
