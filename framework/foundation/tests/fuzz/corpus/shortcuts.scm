(custom-set-shortcuts global (ctrl-s) (save-file) (ctrl-o) (open))
(custom-set-shortcuts view (f) (frame-all))
