// placeholder until the simulated phone lands
