/* exported init */
// GNOME Shell 43 has no command-line switch for unsafe mode, which Eval and Screenshot need. The
// tests enable this extension just for the calls that need it and disable it again right after,
// so that everything else, the program's own D-Bus calls above all, meets the shell as an
// ordinary client does.
const Main = imports.ui.main;

class UnsafeModeSwitch {
    enable() {
        // The shell announces unsafe mode with a banner unless Looking Glass is open, taking it
        // for the user's own doing then. Announced each time, the banner would be in the very
        // screenshots it was turned on for.
        const lookingGlass = Main.lookingGlass;
        Main.lookingGlass = {isOpen: true};
        try {
            global.context.unsafe_mode = true;
        } finally {
            Main.lookingGlass = lookingGlass;
        }
    }

    disable() {
        global.context.unsafe_mode = false;
    }
}

function init() {
    return new UnsafeModeSwitch();
}
