// Written by tools/localization/make_strings.py from tools/localization/strings.py: do not edit.
// The page's own texts by key, per language (page.js picks one).
window.TF_STRINGS = {
 "en": {
  "title.tagline": "Solve the picture, forge the blade",
  "loading.label": "Loading...",
  "page.noWebGL": "Tileforge needs WebGL2, which this browser does not offer. Try an up-to-date Chrome, Firefox or Safari.",
  "page.noDownload": "The game could not be downloaded. Check the connection and reload.",
  "page.stopped": "Tileforge stopped: {0}",
  "page.turn": "Turn your phone upright to play",
  "page.loading": "Loading Tileforge"
 },
 "es": {
  "title.tagline": "Resuelve la imagen, forja la espada",
  "loading.label": "Cargando...",
  "page.noWebGL": "Tileforge necesita WebGL2 y este navegador no lo ofrece. Prueba con Chrome, Firefox o Safari actualizados.",
  "page.noDownload": "No se pudo descargar el juego. Revisa la conexión y recarga.",
  "page.stopped": "Tileforge se detuvo: {0}",
  "page.turn": "Pon el móvil en vertical para jugar",
  "page.loading": "Cargando Tileforge"
 },
 "pt-BR": {
  "title.tagline": "Monte a imagem, forje a lâmina",
  "loading.label": "Carregando...",
  "page.noWebGL": "O Tileforge precisa de WebGL2, que este navegador não oferece. Tente um Chrome, Firefox ou Safari atualizado.",
  "page.noDownload": "Não foi possível baixar o jogo. Verifique a conexão e recarregue.",
  "page.stopped": "O Tileforge parou: {0}",
  "page.turn": "Coloque o celular na vertical para jogar",
  "page.loading": "Carregando Tileforge"
 },
 "fr": {
  "title.tagline": "Résous l'image, forge la lame",
  "loading.label": "Chargement...",
  "page.noWebGL": "Tileforge a besoin de WebGL2, que ce navigateur ne propose pas. Essaie un Chrome, Firefox ou Safari à jour.",
  "page.noDownload": "Impossible de télécharger le jeu. Vérifie la connexion et recharge la page.",
  "page.stopped": "Tileforge s'est arrêté : {0}",
  "page.turn": "Tiens ton téléphone à la verticale pour jouer",
  "page.loading": "Chargement de Tileforge"
 },
 "de": {
  "title.tagline": "Löse das Bild, schmiede die Klinge",
  "loading.label": "Wird geladen...",
  "page.noWebGL": "Tileforge braucht WebGL2, das dieser Browser nicht bietet. Versuch es mit einem aktuellen Chrome, Firefox oder Safari.",
  "page.noDownload": "Das Spiel konnte nicht geladen werden. Prüfe die Verbindung und lade neu.",
  "page.stopped": "Tileforge wurde beendet: {0}",
  "page.turn": "Halte dein Handy hochkant, um zu spielen",
  "page.loading": "Tileforge wird geladen"
 },
 "it": {
  "title.tagline": "Risolvi l'immagine, forgia la lama",
  "loading.label": "Caricamento...",
  "page.noWebGL": "Tileforge richiede WebGL2, che questo browser non offre. Prova con Chrome, Firefox o Safari aggiornati.",
  "page.noDownload": "Impossibile scaricare il gioco. Controlla la connessione e ricarica.",
  "page.stopped": "Tileforge si è interrotto: {0}",
  "page.turn": "Tieni il telefono in verticale per giocare",
  "page.loading": "Caricamento di Tileforge"
 },
 "ru": {
  "title.tagline": "Собери картинку — выкуй клинок",
  "loading.label": "Загрузка...",
  "page.noWebGL": "Для Tileforge нужен WebGL2, а этот браузер его не поддерживает. Попробуй свежий Chrome, Firefox или Safari.",
  "page.noDownload": "Не удалось загрузить игру. Проверь подключение и обнови страницу.",
  "page.stopped": "Tileforge остановилась: {0}",
  "page.turn": "Поверни телефон вертикально, чтобы играть",
  "page.loading": "Загрузка Tileforge"
 },
 "ja": {
  "title.tagline": "絵を完成させて、剣を鍛えよう",
  "loading.label": "読み込み中...",
  "page.noWebGL": "Tileforge には WebGL2 が必要ですが、このブラウザは対応していません。最新の Chrome、Firefox、Safari でお試しください。",
  "page.noDownload": "ゲームをダウンロードできませんでした。接続を確認して再読み込みしてください。",
  "page.stopped": "Tileforge が停止しました: {0}",
  "page.turn": "スマホを縦向きにしてプレイしてください",
  "page.loading": "Tileforge を読み込み中"
 },
 "pseudo": {
  "title.tagline": "Sölvé thé pîçtüré, förgé thé bládé ŵéłłş âŧŵéł łş",
  "loading.label": "Löádîñg... ŵéłł",
  "page.noWebGL": "Tîléförgé ñééds WébGL2, whîçh thîs bröwsér döés ñöt öffér. Trý áñ üp-tö-dáté Çhrömé, Fîréföx ör Sáfárî. ŵéłłş âŧŵéł łşâŧŵ éłłşâ ŧŵéłł şâŧŵé łłşâŧ",
  "page.noDownload": "Thé gámé çöüld ñöt bé döwñlöádéd. Çhéçk thé çöññéçtîöñ áñd rélöád. ŵéłłş âŧŵéł łşâŧŵ éłłşâ ŧŵé",
  "page.stopped": "Tîléförgé stöppéd: {0} ŵéłłş âŧ",
  "page.turn": "Türñ ýöür phöñé üprîght tö pláý ŵéłłş âŧŵéł ł",
  "page.loading": "Löádîñg Tîléförgé ŵéłłş â"
 }
};
