// The web app's service worker. The hosted site serves its own worker at this address; this
// one, served wherever the built interface is served on its own (the development server, a
// local copy), installs and answers nothing, so every request goes to the network as usual.
