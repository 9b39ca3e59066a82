(custom-set-variables (quote (name "CafÃ©")) (quote (old "Café")))
