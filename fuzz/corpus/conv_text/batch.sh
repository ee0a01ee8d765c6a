P/BIN/SUWIND < In.su > Out.su key= tracf
A | SUSHW key=x
# don't  > touch
cp 'my  data/x.su' "y  z"  \ out
