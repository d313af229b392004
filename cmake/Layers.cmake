# The one home of the dependency graph between the folders. The include check
# (check_includes.cmake) holds every #include against it, each folder's library of src/ links the
# libraries of the folders it may include (tillview_engine_library), and a test holds the README's
# layout against its list of folders.
#
# Which folders each folder may include besides its own. Dependencies point one way: the window
# on the core; the core on the mirror and the demonstration; those on the articles and the link;
# all of them on the ground (src/state), with the panel's plain data and the shared readers below
# everything but the program's words, through which the readers, the articles and the
# demonstration say the problems they meet. The window also takes the link's loader of the library, the panel data it shows, and
# for the device-error box the command line, the port list and the library's port settings.
# The panel is plain data and includes only the marker of its keys' words (src/words, below
# everything): the finger's logic, which reads the mirror's state, lives with the mirror. The shop's journal sits beside the mirror, which feeds it through
# the interface in the ground; nothing of the engine includes the journal itself. The journal
# server (libpq) sits beside the journal, for the window and the command line.
# The window is in rooms (src/gui/<room>), which include only the rooms below them: the program's
# start on top (app), the shop's windows over the panel (shop), the panel window (panel) and the
# journal's windows (journal) side by side, and the desktop's glue that all windows share at the
# bottom (desktop).
set(may_include_gui/app gui/shop gui/panel gui/journal gui/desktop
    core journal server link state panel cli ports regilink articles readers words)
set(may_include_gui/shop gui/panel gui/desktop
    core journal server link state panel cli ports regilink articles readers words)
set(may_include_gui/panel gui/desktop core link state panel readers words)
set(may_include_gui/journal gui/desktop journal server cli state panel readers words background)
set(may_include_gui/desktop panel words background)
set(may_include_core mirror demo articles link state panel readers regilink words)
set(may_include_mirror articles link state panel readers)
set(may_include_journal state panel readers words background)
# The journal server stands beside the journal, which it forwards and reads through libpq.
set(may_include_server journal state panel readers words background)
set(may_include_demo articles link state panel readers words)
set(may_include_articles state panel readers words)
set(may_include_link state panel readers regilink words)
set(may_include_state panel)
set(may_include_panel words)
set(may_include_readers words)
# The program's own words: the marker of a text for the catalogue of translations and the
# translating function, which the window installs; below everything, including nothing.
set(may_include_words "")
# The one way of working beside the register's thread (a worker with a thread and a queue of
# jobs), for the journal, its server and the window; below everything, including nothing.
set(may_include_background "")
set(may_include_regilink sim)
set(may_include_sim "")
set(may_include_tools regilink sim journal)
# Beside the engine, for the program's start and its window: the command line, which hands the
# link a port for one run, finds the library, exports and copies the journal and checks the shop's
# data files with the very readers the engine uses; and the serial ports with the plain words of a
# port that would not open; both read the library's port settings. The window also edits the
# article table through the articles' own reader.
set(may_include_cli state link ports journal server regilink articles demo readers panel words)
set(may_include_ports regilink readers words)
# Headers that only their own folder includes: the writers of a part's fields, which the
# compiler leaves to anyone who can name them.
set(own_folder_headers mirror/receipt_writer.h mirror/number_entry_writer.h mirror/mirror_parts.h)
# Qt's headers (<Q...>) belong to the window alone, in all its rooms.
set(qt_folder gui)

set(folders gui/app gui/shop gui/panel gui/journal gui/desktop core mirror journal server demo
    articles link state panel readers words background cli ports regilink sim tools)
