;; Pref File

(custom-set-variables 
(quote (grid-size 12))
(quote (title "My scene"))
(quote (back-colour #3(0.1 0.2 0.3)))
(quote (snap #t))
)
