// The site's side of the desktop contract, as small as the tests need it.
(function () {
  var section = location.pathname.split('/').filter(Boolean)[0] || '';
  var name = section ? section.charAt(0).toUpperCase() + section.slice(1) : '';
  document.title = name ? name + ' · Ardesia' : 'Ardesia';

  window.__marked = [];
  window.__arDesktopMarkRead = function (id) { window.__marked.push(id); };
  window.__mediaEvents = [];
  window.__arMusic = { volume: 0.5, seek: 0, duration: 0 };

  var audio = document.getElementById('player');
  if (audio) {
    audio.volume = 0.5;
    var update = function () {
      window.__arMusic = {
        volume: audio.volume,
        seek: audio.duration ? audio.currentTime / audio.duration : 0,
        duration: audio.duration || 0
      };
    };
    ['timeupdate', 'play', 'pause', 'volumechange', 'loadedmetadata'].forEach(function (e) {
      audio.addEventListener(e, update);
    });
    audio.addEventListener('play', function () {
      navigator.mediaSession.metadata = new MediaMetadata({
        title: 'Notturno di prova', artist: 'Orchestra Ardesia',
        artwork: [{ src: location.origin + '/pwa-icon-512.png', sizes: '512x512' }]
      });
      navigator.mediaSession.playbackState = 'playing';
    });
    audio.addEventListener('pause', function () {
      navigator.mediaSession.playbackState = 'paused';
    });
  }
  window.addEventListener('ar-desktop-media', function (event) {
    window.__mediaEvents.push(event.detail);
    if (!audio) return;
    if (event.detail === 'toggle') { if (audio.paused) audio.play(); else audio.pause(); }
    else if (event.detail && event.detail.type === 'volume') audio.volume = event.detail.value;
  });
  window.addEventListener('ar-desktop-update', function (event) { window.__storeUpdate = event.detail; });
})();
