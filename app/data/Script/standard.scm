;; Pref File

(custom-set-variables 
)
