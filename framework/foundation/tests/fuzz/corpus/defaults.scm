(custom-set-default-variables (quote (a 1)) (quote (path "C:\\\\data\\\\x")))
